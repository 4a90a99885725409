import { listen } from './bridge';
import type { ProgressInfo } from './records';

type Shape = 'string' | 'boolean' | 'number' | { readonly [key: string]: Shape };

// The events the core emits, by name, with the shape of their payloads. event-table.json is the core's
// table as the page sees it, checked against both halves by tests.
export const EVENTS = {
  'game-exited': 'string',
  'notifications-toggled': 'boolean',
  progress_info: { current: 'number', state: 'string', total: 'number' },
  'tray-play': 'string',
} as const satisfies Record<string, Shape>;

type Described<S> = S extends 'string'
  ? string
  : S extends 'boolean'
    ? boolean
    : S extends 'number'
      ? number
      : { [K in keyof S]: Described<S[K]> };

export type EventName = keyof typeof EVENTS;
export type EventPayload<E extends EventName> = Described<(typeof EVENTS)[E]>;

// One function per event, named after it: it hands each payload to `handler` and answers the function
// that stops that. A handler may take a record of the table's shape that says more, as ProgressInfo
// names the states.
function subscription<E extends EventName, P extends EventPayload<E> = EventPayload<E>>(event: E) {
  return (handler: (payload: P) => void): Promise<() => void> => listen<P>(event, handler);
}

// The profile id of the edition whose game ended.
export const onGameExited = subscription('game-exited');
// The tray's notifications item was switched; the payload says whether they are on now.
export const onNotificationsToggled = subscription('notifications-toggled');
// The progress of the queue's running task.
export const onProgressInfo = subscription<'progress_info', ProgressInfo>('progress_info');
// The profile id of the edition the tray's Play menu starts.
export const onTrayPlay = subscription('tray-play');
