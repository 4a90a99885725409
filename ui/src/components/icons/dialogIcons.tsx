// Icons of the plain dialogs, drawn in the current text colour.
import type { ReactNode } from 'react';

// The outline the shapes are drawn with.
const outline = { fill: 'none', stroke: 'currentColor', strokeWidth: 2, strokeLinejoin: 'round' } as const;

const DialogIcon = ({ children }: { children: ReactNode }) => (
  <svg viewBox="0 0 24 24" width="36" height="36" aria-hidden="true">
    {children}
  </svg>
);

export const ErrorIcon = () => (
  <DialogIcon>
    <circle cx="12" cy="12" r="10" fill="none" stroke="currentColor" strokeWidth="2" />
    <path d="M12 6.5v7" stroke="currentColor" strokeWidth="2.2" strokeLinecap="round" />
    <circle cx="12" cy="17.2" r="1.3" fill="currentColor" />
  </DialogIcon>
);

export const WarningIcon = () => (
  <DialogIcon>
    <path d="M10.3 3.6a2 2 0 0 1 3.4 0l8 13.9a2 2 0 0 1-1.7 3H4a2 2 0 0 1-1.7-3z" {...outline} />
    <path d="M12 9v4.5" stroke="currentColor" strokeWidth="2.2" strokeLinecap="round" />
    <circle cx="12" cy="16.8" r="1.2" fill="currentColor" />
  </DialogIcon>
);

export const FolderIcon = () => (
  <DialogIcon>
    <path
      d="M3 6.5A1.5 1.5 0 0 1 4.5 5H9l2 2.5h8.5A1.5 1.5 0 0 1 21 9v9.5a1.5 1.5 0 0 1-1.5 1.5h-15A1.5 1.5 0 0 1 3 18.5z"
      {...outline}
    />
  </DialogIcon>
);
