// Icons of the edition's play button, drawn in the current text colour.
import { Icon } from './Icon';

export const PlayIcon = () => (
  <svg viewBox="0 0 24 24" width="16" height="16" aria-hidden="true">
    <path d="M7 4.5v15l12-7.5z" fill="currentColor" />
  </svg>
);

export const StopIcon = () => (
  <svg viewBox="0 0 24 24" width="14" height="14" aria-hidden="true">
    <rect x="5" y="5" width="14" height="14" rx="2" fill="currentColor" />
  </svg>
);

// The arrow of the button's menu.
export const ChevronDownIcon = () => (
  <Icon size={16} strokeWidth={2.5}>
    <path d="M6 9l6 6 6-6" />
  </Icon>
);
