import { ButtonColor } from '../components/Button';
import { isWaiting, type Task } from '../queue/taskQueueStore';
import { GameStatus } from './gameStatus';

export type PlayFace = 'queued' | 'install' | 'update' | 'progress' | 'play' | 'playing' | 'verifying' | 'error' | 'loading';
export type MainAction = 'open-queue' | 'download' | 'play' | 'stop';
export type MenuItem =
  | 'Cancel'
  | 'Choose Install Location'
  | 'Play Anyway'
  | 'Verify Installation'
  | 'Check for Updates'
  | 'Change Install Location'
  | 'Open Install Folder'
  | 'Uninstall';

export interface PlayButtonSpec {
  colour: ButtonColor;
  face: PlayFace;
  // The progress text's default while the task has no progress yet; only for the progress face.
  progressDefault?: string;
  // Whether the coloured layer follows the task's progress.
  progressFill: boolean;
  main?: MainAction;
  // A split button has an arrow beside it that opens this menu; a plain one has none.
  menu?: MenuItem[];
}

const INSTALLED_MENU: MenuItem[] = ['Verify Installation', 'Check for Updates', 'Change Install Location', 'Open Install Folder', 'Uninstall'];

const working = (colour: ButtonColor, progressDefault: string): PlayButtonSpec => ({
  colour,
  face: 'progress',
  progressDefault,
  progressFill: true,
  main: 'open-queue',
  menu: ['Cancel'],
});

// The first matching row: a task waiting behind another, then the edition's status.
export function playButtonSpec(status: GameStatus | undefined, tasks: Task[], task: Task | undefined): PlayButtonSpec {
  if (isWaiting(tasks, task)) {
    return { colour: ButtonColor.GRAY, face: 'queued', progressFill: false, main: 'open-queue', menu: ['Cancel'] };
  }
  switch (status) {
    case GameStatus.NEW_UPDATE:
      return { colour: ButtonColor.BLUE, face: 'install', progressFill: false, main: 'download', menu: ['Choose Install Location'] };
    case GameStatus.UPDATE_AVAILABLE:
      return {
        colour: ButtonColor.BLUE,
        face: 'update',
        progressFill: false,
        main: 'download',
        menu: ['Play Anyway', 'Verify Installation', 'Change Install Location', 'Open Install Folder', 'Uninstall'],
      };
    case GameStatus.DOWNLOADING:
      return working(ButtonColor.YELLOW, 'Loading');
    case GameStatus.UPDATING:
      return working(ButtonColor.YELLOW, 'Updating');
    case GameStatus.REPAIRING:
      return working(ButtonColor.YELLOW, 'Repairing');
    case GameStatus.UNINSTALLING:
      return working(ButtonColor.RED, 'Uninstalling');
    case GameStatus.AVAILABLE:
      return { colour: ButtonColor.GREEN, face: 'play', progressFill: false, main: 'play', menu: INSTALLED_MENU };
    case GameStatus.PLAYING:
      return { colour: ButtonColor.GRAY, face: 'playing', progressFill: false, main: 'stop' };
    case GameStatus.LOADING:
      return { colour: ButtonColor.GRAY, face: 'verifying', progressFill: false };
    case GameStatus.ERROR:
      return { colour: ButtonColor.RED, face: 'error', progressFill: false };
    case undefined:
      return { colour: ButtonColor.BLUE, face: 'loading', progressFill: false };
  }
}
