import { resetEditionStores } from '../test/editionStores';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useDialogStore } from '../dialogs/dialogStore';
import { useDownloadHistory } from '../queue/downloadHistoryStore';
import { installFakeBridge } from '../test/fakeBridge';
import { createEditionController } from './editionController';
import { GameStatus } from './gameStatus';
import { readStatus } from './statusStore';
import { play } from './play';

const KEY = 'Community Edition-stable';
const MANIFEST = 'http://127.0.0.1:1/lr1/x86_64/latest/manifest.json';

function core(answers: Record<string, () => unknown>) {
  const fake = installFakeBridge(async (command) => {
    if (command === 'framework:os|type') return 'Linux';
    return answers[command] ? answers[command]() : null;
  });
  const sent = () => fake.bridge.invoke.mock.calls.map(([command]) => command).filter((command) => !command.startsWith('framework:'));
  return { ...fake, sent };
}

const controller = () => {
  const made = createEditionController('stable');
  made.facts.setState({ installedVersion: '1.0' });
  return made;
};

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  resetEditionStores();
});

describe('play', () => {
  it('starts sound files at once', async () => {
    const { sent, bridge } = core({ verify_files: () => false });
    await play(controller());
    expect(sent()).toStrictEqual(['verify_files', 'launch']);
    expect(bridge.invoke).toHaveBeenCalledWith('verify_files', { appName: 'Korvash', profile: 'latest', manifestUrl: MANIFEST });
    expect(readStatus(KEY)).toBe(GameStatus.PLAYING);
  });

  it('repairs through the queue first, records the repair and flags skipped files', async () => {
    const { sent } = core({ verify_files: () => true, patch_update: () => ({ repaired: ['game/a.dat'], skipped: ['game/b.dat'] }) });
    const edition = controller();
    await play(edition);

    expect(sent()).toStrictEqual(['verify_files', 'patch_update', 'launch']);
    expect(readStatus(KEY)).toBe(GameStatus.PLAYING);
    expect(edition.facts.getState().verifyWarning).toBe(true);
    expect(useDownloadHistory.getState().entries).toMatchObject([
      { game: 'Korvash', channel: 'Community Edition', type: 'repair', version: '1.0', previousVersion: null, repairedFiles: ['game/a.dat'] },
    ]);
  });

  it('launches anyway when the check itself fails', async () => {
    const { sent } = core({ verify_files: () => Promise.reject('manifest unreachable') });
    await play(controller());
    expect(sent()).toStrictEqual(['verify_files', 'launch']);
    expect(console.warn).toHaveBeenCalledWith('File verification failed, launching anyway:', 'manifest unreachable');
  });

  it.each<{ name: string; answers: Record<string, () => unknown>; status: GameStatus; dialog: boolean }>([
    { name: 'a cancelled repair returns quietly', answers: { verify_files: () => true, patch_update: () => Promise.reject('CANCELLED') }, status: GameStatus.AVAILABLE, dialog: false },
    { name: 'a refused start fails', answers: { launch: () => Promise.reject('This client is already running.') }, status: GameStatus.ERROR, dialog: true },
  ])('$name', async ({ answers, status, dialog }) => {
    core(answers);
    await play(controller());
    expect(readStatus(KEY)).toBe(status);
    expect(useDialogStore.getState().open).toBe(dialog);
  });
});
