import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../test/fakeBridge';
import { invoke, listen, MISSING_BRIDGE_MESSAGE } from './bridge';

afterEach(removeFakeBridge);

describe('invoke', () => {
  it.each([
    {
      command: 'get_location',
      args: { appName: 'Korvash', profile: 'k7' },
      sent: { appName: 'Korvash', profile: 'k7' },
      value: 'C:\\Games\\K7',
    },
    { command: 'init', args: undefined, sent: {}, value: null },
    { command: 'framework:window|isMaximized', args: {}, sent: {}, value: false },
    { command: 'get_running_games', args: {}, sent: {}, value: { b: [1], a: { nested: true } } },
  ])('sends $command with its arguments and resolves the reply', async ({ command, args, sent, value }) => {
    const { bridge } = installFakeBridge(async () => value);

    await expect(invoke(command, args)).resolves.toStrictEqual(value);
    expect(bridge.invoke).toHaveBeenCalledExactlyOnceWith(command, sent);
  });

  it.each([
    { kind: 'a core error text', rejection: 'Failed to create launcher directory.\nAccess is denied. (os error 5)' },
    { kind: 'the cancellation text', rejection: 'CANCELLED' },
    { kind: 'an object', rejection: { code: 740, message: 'elevation required' } },
    { kind: 'an Error', rejection: new Error('bridge broke') },
  ])('hands $kind to the caller unchanged', async ({ rejection }) => {
    installFakeBridge(() => Promise.reject(rejection));

    await expect(invoke('patch_game', { appName: 'Korvash', profile: 'k7' })).rejects.toBe(rejection);
  });
});

describe('listen', () => {
  it('delivers payloads of its own event until unlistened', async () => {
    const { bridge, emit } = installFakeBridge(async () => null);
    const received: unknown[] = [];

    const unlisten = await listen<boolean>('notifications-toggled', (payload) => received.push(payload));
    emit('notifications-toggled', true);
    emit('tray-play', 'k7');
    unlisten();
    emit('notifications-toggled', false);

    expect(bridge.listen).toHaveBeenCalledExactlyOnceWith('notifications-toggled', expect.any(Function));
    expect(received).toStrictEqual([true]);
  });
});

describe('without the bridge', () => {
  it.each([
    { call: 'invoke', run: () => invoke('init') },
    { call: 'listen', run: () => listen('tray-play', () => {}) },
  ])('$call rejects with an explanation', async ({ run }) => {
    await expect(run()).rejects.toThrow(new Error(MISSING_BRIDGE_MESSAGE));
  });
});
