// The frame's line icons, drawn in the current text colour.
import { Icon } from './Icon';

export const MinimizeIcon = () => (
  <Icon size={14}>
    <path d="M5 12h14" />
  </Icon>
);

export const CloseIcon = () => (
  <Icon size={14}>
    <path d="M6 6l12 12M18 6L6 18" />
  </Icon>
);

export const DownloadIcon = () => (
  <Icon>
    <path d="M12 4v11m-4.5-4.5L12 15l4.5-4.5M5 19.5h14" />
  </Icon>
);

export const SignOutIcon = () => (
  <Icon size={18}>
    <path d="M15 4h3a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2h-3M10 16l-4-4 4-4M6 12h10" />
  </Icon>
);

export const CoinIcon = ({ size = 12 }: { size?: number }) => (
  <svg viewBox="0 0 16 16" width={size} height={size} aria-hidden="true">
    <circle cx="8" cy="8" r="7" fill="#f5b400" />
    <circle cx="8" cy="8" r="4.6" fill="none" stroke="#8a5a00" strokeWidth="1.2" />
  </svg>
);

export const StarIcon = () => (
  <svg viewBox="0 0 16 16" width="12" height="12" aria-hidden="true">
    <path d="M8 1.2l2 4.3 4.7.5-3.5 3.2 1 4.6L8 11.5l-4.2 2.3 1-4.6L1.3 6l4.7-.5z" fill="currentColor" />
  </svg>
);

// A speech bubble for the community's chat.
export const ChatIcon = () => (
  <Icon size={18}>
    <path d="M4 5h16v11H9l-5 4z" />
    <path d="M9 10.5h.01M12 10.5h.01M15 10.5h.01" />
  </Icon>
);

// Angle brackets for the community's code.
export const CodeIcon = () => (
  <Icon size={18}>
    <path d="M8.5 7L3.5 12l5 5M15.5 7l5 5-5 5M13.5 5l-3 14" />
  </Icon>
);

// A small warning triangle, after the version while an update waits.
export const WarningIcon = () => (
  <Icon size={13} strokeWidth={2.4}>
    <path d="M10.3 3.9a2 2 0 0 1 3.4 0l7.9 13.6a2 2 0 0 1-1.7 3H4.1a2 2 0 0 1-1.7-3zM12 9.5v4M12 17.2v.1" />
  </Icon>
);
