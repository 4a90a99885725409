import { WarningDialog } from '../../dialogs/confirm';
import './modDialogs.css';

export const CONFIRMED = true;

export function ModifiedFilesDialog({ modName, filenames }: { modName: string; filenames: string[] }) {
  return (
    <WarningDialog title="Modified Files Warning" confirmLabel="Remove Anyway" answer={() => CONFIRMED}>
      <p className="mod-dialog__lead">
        You have modified XML settings in <strong>{modName}</strong>. Removing this mod will lose your custom settings
        for the following {filenames.length > 1 ? 'files:' : 'file:'}
      </p>
      <ul className="technical-text mod-dialog__list">
        {filenames.map((name) => (
          <li key={name}>{name}</li>
        ))}
      </ul>
      <p className="mod-dialog__lead">Are you sure you want to continue?</p>
    </WarningDialog>
  );
}
