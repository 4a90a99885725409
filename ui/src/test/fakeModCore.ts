import { afterEach, beforeEach, vi } from 'vitest';
import { closeDialog, useDialogStore, type DialogView } from '../dialogs/dialogStore';
import { useInstalledMods } from '../mods/installedModsStore';
import type { InstalledMod, InstalledModFile } from '../platform/records';
import { resetEditionStores } from './editionStores';
import { installFakeBridge } from './fakeBridge';

export type Answer = (args: Record<string, unknown>) => unknown;
export type SentCommand = [string, Record<string, unknown>];

const answersByDefault: Record<string, Answer> = {
  get_mods_dir: () => '/mods/latest',
  enable_mod: () => [],
  enable_mod_file: () => [],
  hash_file: ({ path }) => `hash of ${String(path).split('/').pop()}`,
  write_mod_file_content: () => 'edited hash',
  load_mod_manifest: () => ({ version: 1, mods: [], ignoredFiles: [] }),
};

// Plays the core's mod commands: each answers from `answers`, else as a command that did its work, and
// every command the page sent is recorded (the framework's own calls aside). An answer that throws
// makes the command fail with what it threw.
export function fakeModCore(answers: Record<string, Answer> = {}) {
  const sent: SentCommand[] = [];
  const fake = installFakeBridge(async (command, args = {}) => {
    if (!command.startsWith('framework:')) sent.push([command, args]);
    const answer = answers[command] ?? answersByDefault[command];
    return answer ? answer(args) : null;
  });
  return {
    ...fake,
    sent,
    // The commands' names in the order they were sent, manifest saves included.
    names: () => sent.map(([name]) => name),
    argsOf: (name: string) => sent.filter(([command]) => command === name).map(([, args]) => args),
  };
}

export interface OpenedDialog {
  view: DialogView;
  props: Record<string, unknown>;
}

// Plays the player in every test of the file: each dialog that opens is recorded and answered at once
// with the next answer queued by `answering` (nothing when there is none). Every test ends with the
// stores as the front end starts them.
export function playModTests() {
  const player = {
    opened: [] as OpenedDialog[],
    answers: [] as unknown[],
    answering: (...answers: unknown[]) => void player.answers.push(...answers),
  };
  let stop = () => {};
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    player.opened.length = 0;
    player.answers.length = 0;
    stop = useDialogStore.subscribe((state) => {
      if (!state.open || !state.content) return;
      player.opened.push({ view: state.content, props: state.props });
      const answer = player.answers.shift();
      queueMicrotask(() => closeDialog(answer));
    });
  });
  afterEach(() => {
    stop();
    resetEditionStores();
    useInstalledMods.setState({ channels: {} });
  });
  return player;
}

export function modFile(filename: string, overrides: Partial<InstalledModFile> = {}): InstalledModFile {
  const type = filename.endsWith('.k7z') ? 'k7z' : filename.endsWith('.xml') ? 'xml' : 'other';
  return { filename, hash: `hash of ${filename}`, type, enabled: true, size: 2048, modified: false, ...overrides };
}

export function installedMod(id: string, overrides: Partial<InstalledMod> = {}): InstalledMod {
  return {
    id,
    apiModId: null,
    name: id,
    author: 'Someone',
    installedVersion: '1.0',
    installedVersionId: 1,
    enabled: true,
    loadOrder: 1,
    files: [modFile(`${id}.k7z`)],
    isCustom: false,
    isMap: false,
    installedAt: '2026-01-01T00:00:00.000Z',
    ...overrides,
  };
}

// The edition's list as the store would hold it.
export function givenMods(profile: string, ...mods: InstalledMod[]): void {
  useInstalledMods.setState({ channels: { [profile]: { mods, ignoredFiles: [], lastSyncedAt: null } } });
}
