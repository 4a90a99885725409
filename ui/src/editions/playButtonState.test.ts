import { describe, expect, it } from 'vitest';
import { ButtonColor as C } from '../components/Button';
import { installTask } from './gameTasks';
import { GameStatus as S, type GameStatus } from './gameStatus';
import { playButtonSpec, type PlayButtonSpec } from './playButtonState';

const running = installTask('nightly', 'beta', 'a', null);
const ours = installTask('stable', 'latest', 'b', null);
const installed = ['Verify Installation', 'Check for Updates', 'Change Install Location', 'Open Install Folder', 'Uninstall'];
const working = (colour: number, progressDefault: string) => ({
  colour,
  face: 'progress',
  progressDefault,
  progressFill: true,
  main: 'open-queue',
  menu: ['Cancel'],
});

describe('play button', () => {
  it.each<[string, GameStatus | undefined, boolean, PlayButtonSpec]>([
    ['a task waiting behind another', S.DOWNLOADING, true, { colour: C.GRAY, face: 'queued', progressFill: false, main: 'open-queue', menu: ['Cancel'] }],
    ['a waiting repair before play', S.REPAIRING, true, { colour: C.GRAY, face: 'queued', progressFill: false, main: 'open-queue', menu: ['Cancel'] }],
    ['not installed', S.NEW_UPDATE, false, { colour: C.BLUE, face: 'install', progressFill: false, main: 'download', menu: ['Choose Install Location'] }],
    ['an update', S.UPDATE_AVAILABLE, false, { colour: C.BLUE, face: 'update', progressFill: false, main: 'download', menu: ['Play Anyway', 'Verify Installation', 'Change Install Location', 'Open Install Folder', 'Uninstall'] }],
    ['an install that runs', S.DOWNLOADING, false, working(C.YELLOW, 'Loading') as PlayButtonSpec],
    ['an update that runs', S.UPDATING, false, working(C.YELLOW, 'Updating') as PlayButtonSpec],
    ['a repair that runs', S.REPAIRING, false, working(C.YELLOW, 'Repairing') as PlayButtonSpec],
    ['an uninstall that runs', S.UNINSTALLING, false, working(C.RED, 'Uninstalling') as PlayButtonSpec],
    ['playable', S.AVAILABLE, false, { colour: C.GREEN, face: 'play', progressFill: false, main: 'play', menu: installed } as PlayButtonSpec],
    ['playing', S.PLAYING, false, { colour: C.GRAY, face: 'playing', progressFill: false, main: 'stop' }],
    ['verifying', S.LOADING, false, { colour: C.GRAY, face: 'verifying', progressFill: false }],
    ['failed', S.ERROR, false, { colour: C.RED, face: 'error', progressFill: false }],
    ['no status yet', undefined, false, { colour: C.BLUE, face: 'loading', progressFill: false }],
  ])('%s', (_name, status, waiting, spec) => {
    const tasks = waiting ? [running, ours] : [ours];
    expect(playButtonSpec(status, tasks, ours)).toStrictEqual(spec);
  });

  it('without a task follows the status alone', () => {
    expect(playButtonSpec(S.AVAILABLE, [running], undefined).face).toBe('play');
  });
});
