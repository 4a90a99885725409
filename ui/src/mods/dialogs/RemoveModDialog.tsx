import { useState } from 'react';
import { WarningDialog } from '../../dialogs/confirm';
import { countOf } from '../plural';
import './modDialogs.css';

export type RemoveModAnswer = 'delete-files' | 'remove-only';

export function RemoveModDialog({ name, fileCount }: { name?: string; fileCount: number }) {
  const [deleteFiles, setDeleteFiles] = useState(false);
  return (
    <WarningDialog title="Remove Mod" confirmLabel="Remove" answer={() => (deleteFiles ? 'delete-files' : 'remove-only')}>
      <p className="mod-dialog__lead">Are you sure you want to remove {name ? <strong>{name}</strong> : 'this mod'}?</p>
      <p className="mod-dialog__note">This will unregister the mod from the launcher.</p>
      <label className={deleteFiles ? 'mod-dialog__check mod-dialog__check--danger' : 'mod-dialog__check'}>
        <input type="checkbox" checked={deleteFiles} onChange={(event) => setDeleteFiles(event.target.checked)} />
        Also delete {countOf(fileCount, 'mod file')} from disk
      </label>
    </WarningDialog>
  );
}
