import { useEffect, type MouseEvent } from 'react';
import { logo } from '../assets/pictures';
import { hideWindow, minimizeWindow } from '../platform/window';
import { CloseIcon, MinimizeIcon } from '../components/icons/frameIcons';
import { countTitleBarPress, releaseTitleBarPress, reportWindowFailure } from './titleBarPresses';
import './TitleBar.css';

// The window has no system frame: this bar moves, maximizes, minimizes and hides it.
export function TitleBar() {
  useEffect(() => {
    window.addEventListener('mouseup', releaseTitleBarPress);
    return () => window.removeEventListener('mouseup', releaseTitleBarPress);
  }, []);
  const press = (event: MouseEvent) => {
    if (event.button === 0) countTitleBarPress();
  };
  // A press on a button is the button's alone.
  const own = (event: MouseEvent) => event.stopPropagation();
  return (
    <header className="title-bar" onMouseDown={press}>
      <img className="title-bar__logo" src={logo} alt="Korvash" draggable={false} />
      <span className="title-bar__name">Korvash Launcher</span>
      <div className="title-bar__buttons">
        <button
          type="button"
          className="title-bar__button"
          aria-label="Minimize"
          onMouseDown={own}
          onClick={() => minimizeWindow().catch(reportWindowFailure)}
        >
          <MinimizeIcon />
        </button>
        {/* Hides to the tray directly; a close request would be the shell's to decide. */}
        <button
          type="button"
          className="title-bar__button"
          aria-label="Close"
          onMouseDown={own}
          onClick={() => hideWindow().catch(reportWindowFailure)}
        >
          <CloseIcon />
        </button>
      </div>
    </header>
  );
}
