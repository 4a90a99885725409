import { invoke } from './bridge';

// The main window's own operations, for the page's title bar and error screens.
const windowCall = <T = void>(call: string) => invoke<T>(`framework:window|${call}`);

export const minimizeWindow = () => windowCall('minimize');
export const hideWindow = () => windowCall('hide');
// A close request: the program decides what closing means (usually hiding to the tray).
export const closeWindow = () => windowCall('close');
export const startDragging = () => windowCall('start_dragging');
export const maximizeWindow = () => windowCall('maximize');
export const unmaximizeWindow = () => windowCall('unmaximize');
export const isMaximized = () => windowCall<boolean>('is_maximized');
// A minimised window counts as visible; only a window hidden to the tray is not.
export const isVisible = () => windowCall<boolean>('is_visible');
