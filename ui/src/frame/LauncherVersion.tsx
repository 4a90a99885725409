import { useEffect } from 'react';
import { Spinner } from '../components/Spinner';
import { Tooltip } from '../components/Tooltip';
import { DownloadIcon, WarningIcon } from '../components/icons/frameIcons';
import { startUpdate, startUpdateChecks, useLauncherUpdate } from './launcherUpdateStore';
// The download link wears the sidebar's link class and changes it.
import './Sidebar.css';
import './LauncherVersion.css';

// The footer's left part: the launcher's version, yellow and clickable while an update is known, a
// spinner while it installs.
export function LauncherVersion() {
  const { version, updateVersion, isUpdating } = useLauncherUpdate();
  useEffect(() => startUpdateChecks(), []);

  if (isUpdating) {
    return (
      <span className="launcher-version">
        <Spinner size={10} /> Updating...
      </span>
    );
  }
  const text = version === null ? '' : `v${version}`;
  if (!updateVersion) return <span className="launcher-version">{text}</span>;
  return (
    <Tooltip
      text={
        <>
          Update available: {updateVersion}
          <br />
          Click to update
        </>
      }
    >
      <button type="button" className="launcher-version launcher-version--update" onClick={() => void startUpdate()}>
        {text}
        <WarningIcon />
      </button>
    </Tooltip>
  );
}

// The green download control beside the footer's links while an update is known and none installs.
export function LauncherUpdateButton() {
  const { updateVersion, isUpdating } = useLauncherUpdate();
  if (!updateVersion || isUpdating) return null;
  return (
    <Tooltip text={`Download update ${updateVersion}`}>
      <button
        type="button"
        className="sidebar__link launcher-update-download"
        aria-label={`Download update ${updateVersion}`}
        onClick={() => void startUpdate()}
      >
        <DownloadIcon />
      </button>
    </Tooltip>
  );
}
