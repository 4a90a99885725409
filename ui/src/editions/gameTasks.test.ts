import { resetEditionStores } from '../test/editionStores';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useDialogStore } from '../dialogs/dialogStore';
import { installFakeBridge } from '../test/fakeBridge';
import { installTask, patchTask, uninstallTask } from './gameTasks';
import { useProgressStore } from '../queue/progressStore';
import { cancelQueuedTask, enqueueTask } from '../queue/runner';
import { useTaskQueue, type Task } from '../queue/taskQueueStore';

// A command that answers when the test says so.
function pending() {
  let settle!: { resolve: (value: unknown) => void; reject: (error: unknown) => void };
  const promise = new Promise((resolve, reject) => (settle = { resolve, reject }));
  return { promise, ...settle };
}

function core() {
  const running = new Map<string, ReturnType<typeof pending>>();
  const fake = installFakeBridge(async (command, args = {}) => {
    if (!['download_and_install', 'patch_update', 'uninstall'].includes(command)) return null;
    const answer = pending();
    running.set(`${command} ${args.profile}`, answer);
    return answer.promise;
  });
  // The log writes of the error dialog are not the queue's business.
  const sent = () =>
    fake.bridge.invoke.mock.calls
      .filter(([command]) => !command.startsWith('framework:'))
      .map(([command, args]) => `${command}${args?.profile ? ` ${args.profile}` : ''}`);
  return { ...fake, running, sent };
}

const handlers = (log: string[], name: string) => ({
  onFinish: () => log.push(`${name} finished`),
  onError: (error: unknown) => log.push(`${name} failed: ${error}`),
  onCancel: () => log.push(`${name} cancelled`),
});
const tasks = () => useTaskQueue.getState().tasks;
const settle = () => vi.advanceTimersByTimeAsync(0);

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  vi.useRealTimers();
  resetEditionStores();
});

describe('the queue runner', () => {
  it('runs one task at a time in the order added, whatever the first one ends with', async () => {
    const { running, sent } = core();
    const log: string[] = [];
    const install = installTask('stable', 'latest', 'http://dist/KorvashCE.tar.gz', null, handlers(log, 'install'));
    const patch = patchTask('nightly', 'beta', 'http://dist/manifest.json', handlers(log, 'patch'));
    const remove = uninstallTask('legacy', 'legacy', 'http://dist/legacy.json', handlers(log, 'uninstall'));
    [install, patch, remove].forEach(enqueueTask);
    await settle();

    expect(sent()).toStrictEqual(['download_and_install latest']);
    expect(useProgressStore.getState().records[install.taskUUID]).toStrictEqual({ state: 'waiting', current: 0, total: 0, speed: 0 });
    expect(install.startedAt).toBeInstanceOf(Date);
    expect(tasks()).toStrictEqual([install, patch, remove]);

    running.get('download_and_install latest')!.reject('Download failed.\nconnection reset');
    await settle();
    expect(sent()).toStrictEqual(['download_and_install latest', 'patch_update beta']);
    expect(tasks()).toStrictEqual([patch, remove]);
    expect(useDialogStore.getState().props).toStrictEqual({ error: 'Download failed.\nconnection reset' });
    // The failed task's record stays, but nothing shows it any more.
    expect(useProgressStore.getState().records[install.taskUUID]).toBeDefined();

    running.get('patch_update beta')!.resolve({ repaired: ['game/a.dat'], skipped: ['game/b.dat'] });
    await settle();
    expect(patch).toMatchObject({ repairedFiles: ['game/a.dat'], skippedFiles: ['game/b.dat'] });
    expect(useProgressStore.getState().records[patch.taskUUID]).toBeUndefined();

    running.get('uninstall legacy')!.reject('CANCELLED');
    await settle();
    expect(tasks()).toStrictEqual([]);
    expect(log).toStrictEqual(['install failed: Download failed.\nconnection reset', 'patch finished', 'uninstall cancelled']);
  });

  it('sends each kind with its arguments', async () => {
    const { bridge } = core();
    enqueueTask(installTask('stable', 'latest', 'http://dist/a.tar.gz', 'http://dist/a.sig'));
    await settle();
    expect(bridge.invoke).toHaveBeenCalledWith('download_and_install', {
      appName: 'Korvash',
      profile: 'latest',
      zipUrls: ['http://dist/a.tar.gz'],
      sigUrls: ['http://dist/a.sig'],
    });
  });
});

describe('cancelling', () => {
  it('asks the core to stop the running task, which stays until its command ends', async () => {
    const { running, sent } = core();
    const log: string[] = [];
    const install = installTask('stable', 'latest', 'http://dist/a.tar.gz', null, handlers(log, 'install'));
    enqueueTask(install);
    await settle();

    await cancelQueuedTask(install);
    expect(sent()).toStrictEqual(['download_and_install latest', 'cancel_task']);
    expect(tasks()).toStrictEqual([install]);
    expect(log).toStrictEqual([]);

    running.get('download_and_install latest')!.reject('CANCELLED');
    await settle();
    expect(log).toStrictEqual(['install cancelled']);
    expect(useDialogStore.getState().open).toBe(false);
  });

  it('drops a waiting task at once without telling the core', async () => {
    const { sent } = core();
    const log: string[] = [];
    const first = installTask('stable', 'latest', 'http://dist/a.tar.gz', null);
    const waiting: Task = patchTask('nightly', 'beta', 'http://dist/m.json', handlers(log, 'patch'));
    enqueueTask(first);
    enqueueTask(waiting);
    await settle();

    await cancelQueuedTask(waiting);
    expect(log).toStrictEqual(['patch cancelled']);
    expect(tasks()).toStrictEqual([first]);
    expect(sent()).toStrictEqual(['download_and_install latest']);
  });

  it('logs a cancel the core refused', async () => {
    const { bridge } = installFakeBridge(async (command) => (command === 'cancel_task' ? Promise.reject('no state') : new Promise(() => {})));
    const install = installTask('stable', 'latest', 'http://dist/a.tar.gz', null);
    enqueueTask(install);
    await cancelQueuedTask(install);
    expect(bridge.invoke).toHaveBeenCalledWith('cancel_task', {});
    expect(console.error).toHaveBeenCalledWith('Failed to signal cancel:', 'no state');
  });
});
