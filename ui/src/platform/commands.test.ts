import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test/fakeBridge';
import * as commands from './commands';
import table from './command-table.json';

afterEach(removeFakeBridge);

// getOs -> get_os: each function is named after its command.
const commandName = (functionName: string) => functionName.replace(/[A-Z]/g, (letter) => `_${letter.toLowerCase()}`);
const functions = Object.entries(commands) as [string, (...args: unknown[]) => Promise<unknown>][];

describe('the typed commands', () => {
  it('are exactly the commands of the core', () => {
    expect(functions.map(([name]) => commandName(name)).sort()).toStrictEqual(table.map((row) => row.name).sort());
  });

  it.each(table)('$name sends its arguments under the core keys, in order', async ({ name, arguments: keys }) => {
    const { bridge } = installFakeBridge(async () => null);
    const send = functions.find(([functionName]) => commandName(functionName) === name)![1];
    // A distinct value per parameter shows which key each one goes to.
    const values = keys.map((_, index) => `value ${index}`);

    expect(send.length).toBe(keys.length);
    await send(...values);

    const [sentName, sentArgs] = bridge.invoke.mock.calls[0]!;
    expect(sentName).toBe(name);
    expect(Object.entries(sentArgs ?? {})).toStrictEqual(keys.map(({ key }, index) => [key, values[index]]));
  });
});
