import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test/fakeBridge';
import * as events from './events';
import table from './event-table.json';

afterEach(removeFakeBridge);

type Shape = string | { [key: string]: Shape };

// progress_info -> onProgressInfo, game-exited -> onGameExited: each function is named after its event.
const functionName = (event: string) =>
  `on${event
    .split(/[-_]/)
    .map((word) => word.charAt(0).toUpperCase() + word.slice(1))
    .join('')}`;
const subscriptions = Object.entries(events).filter(([name]) => name.startsWith('on')) as [
  string,
  (handler: (payload: unknown) => void) => Promise<() => void>,
][];

// A payload of the described shape, with values a wrong key would not carry.
function sampleOf(shape: Shape, key = 'value'): unknown {
  if (typeof shape !== 'string') {
    return Object.fromEntries(Object.entries(shape).map(([field, fieldShape]) => [field, sampleOf(fieldShape, field)]));
  }
  return { string: `${key} text`, number: key.length, boolean: true }[shape];
}

describe('the typed events', () => {
  it('are exactly the events of the core, with the shapes of their payloads', () => {
    const byName = (rows: [string, unknown][]) => rows.sort(([a], [b]) => a.localeCompare(b));
    expect(byName(Object.entries(events.EVENTS))).toStrictEqual(byName(table.map(({ name, payload }) => [name, payload])));
  });

  it('have one function each, named after it', () => {
    expect(subscriptions.map(([name]) => name).sort()).toStrictEqual(table.map(({ name }) => functionName(name)).sort());
  });

  it.each(table)('$name reaches the handler of its function with its payload, until stopped', async ({ name, payload }) => {
    const { bridge, emit } = installFakeBridge(async () => null);
    const subscribe = subscriptions.find(([functionNameOf]) => functionNameOf === functionName(name))![1];
    const received: unknown[] = [];
    const sample = sampleOf(payload);

    const stop = await subscribe((value) => received.push(value));
    emit(name, sample);
    stop();
    emit(name, sample);

    expect(bridge.listen).toHaveBeenCalledExactlyOnceWith(name, expect.any(Function));
    expect(received).toStrictEqual([sample]);
  });
});
