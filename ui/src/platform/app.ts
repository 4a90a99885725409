import { invoke } from './bridge';

export const osType = () => invoke<string>('framework:os|type');
export const appVersion = () => invoke<string>('framework:app|version');
// The program starts again with its arguments; this page ends with it.
export const relaunch = () => invoke<void>('framework:app|relaunch');
