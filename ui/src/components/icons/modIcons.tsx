// Line icons of the mod views, drawn in the current text colour.
import { Icon } from './Icon';

export const FolderIcon = ({ size = 14 }: { size?: number }) => (
  <Icon size={size}>
    <path d="M3.5 6.5a2 2 0 0 1 2-2h4l2 2.5h7a2 2 0 0 1 2 2v8.5a2 2 0 0 1-2 2h-13a2 2 0 0 1-2-2z" />
  </Icon>
);

export const ChevronIcon = ({ size = 14 }: { size?: number }) => (
  <Icon size={size}>
    <path d="M9 6l6 6-6 6" />
  </Icon>
);

// An open box: nothing installed yet.
export const EmptyBoxIcon = ({ size = 48 }: { size?: number }) => (
  <Icon size={size} strokeWidth={1.5}>
    <path d="M3 8.5l9-4.5 9 4.5v8l-9 4.5-9-4.5z" />
    <path d="M3 8.5l9 4.5 9-4.5M12 13v8" />
  </Icon>
);
