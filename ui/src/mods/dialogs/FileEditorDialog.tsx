import { useState, type KeyboardEvent } from 'react';
import { Button, ButtonColor } from '../../components/Button';
import { DialogLayout } from '../../dialogs/DialogLayout';
import { closeDialog } from '../../dialogs/dialogStore';
import './modDialogs.css';

// Tab writes a tab character where the cursor is, in place of moving the focus.
function insertTab(area: HTMLTextAreaElement): string {
  const { selectionStart, selectionEnd, value } = area;
  const text = `${value.slice(0, selectionStart)}\t${value.slice(selectionEnd)}`;
  // After React has written the new value, the cursor goes behind the tab.
  requestAnimationFrame(() => area.setSelectionRange(selectionStart + 1, selectionStart + 1));
  return text;
}

export function FileEditorDialog({ filename, text: original }: { filename?: string; text: string }) {
  const [text, setText] = useState(original);
  const changed = text !== original;
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Tab') {
      event.preventDefault();
      setText(insertTab(event.currentTarget));
    } else if (event.key.toLowerCase() === 's' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      if (changed) closeDialog(text);
    }
  };
  return (
    <DialogLayout
      title={
        <>
          Edit {filename ? <span className="mod-editor__name">{filename}</span> : 'file'}
        </>
      }
      buttons={
        <>
          <Button colour={ButtonColor.GRAY} onClick={() => closeDialog()}>
            Cancel
          </Button>
          <Button colour={ButtonColor.GREEN} disabled={!changed} onClick={() => closeDialog(text)}>
            Save
          </Button>
        </>
      }
    >
      <textarea
        className="mod-editor__area"
        aria-label="File contents"
        spellCheck={false}
        value={text}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <div className="mod-editor__status">
        {changed ? <span className="mod-editor__unsaved">Unsaved changes</span> : <span>No changes</span>}
        <span>Ctrl+S to save</span>
      </div>
    </DialogLayout>
  );
}
