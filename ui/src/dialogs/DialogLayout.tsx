import * as Dialog from '@radix-ui/react-dialog';
import type { ReactNode } from 'react';
import './dialogs.css';

interface DialogLayoutProps {
  title: ReactNode;
  icon?: ReactNode;
  iconStyle?: 'error' | 'warning';
  buttons?: ReactNode;
  children?: ReactNode;
}

// The common shape of the plain dialogs: title row, centred contents, a row of equal buttons.
export function DialogLayout({ title, icon, iconStyle, buttons, children }: DialogLayoutProps) {
  return (
    <>
      <div className="dialog-layout__title-row">
        {icon && <span className={`dialog-layout__icon dialog-layout__icon--${iconStyle ?? 'plain'}`}>{icon}</span>}
        <Dialog.Title className="dialog-layout__title">{title}</Dialog.Title>
      </div>
      {children && <div className="dialog-layout__contents">{children}</div>}
      {buttons && <div className="dialog-layout__buttons">{buttons}</div>}
    </>
  );
}
