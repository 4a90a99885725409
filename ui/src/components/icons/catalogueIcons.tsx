// Line icons of the catalogue and the mod pages, drawn in the current text colour.
import { Icon } from './Icon';

type Size = { size?: number };

export const DownloadsIcon = ({ size = 13 }: Size) => (
  <Icon size={size} strokeWidth={2.5}>
    <path d="M12 4v11m-4.5-4.5L12 15l4.5-4.5M5 19.5h14" />
  </Icon>
);

export const GridIcon = ({ size = 16 }: Size) => (
  <Icon size={size}>
    <rect x="4" y="4" width="6.5" height="6.5" rx="1" />
    <rect x="13.5" y="4" width="6.5" height="6.5" rx="1" />
    <rect x="4" y="13.5" width="6.5" height="6.5" rx="1" />
    <rect x="13.5" y="13.5" width="6.5" height="6.5" rx="1" />
  </Icon>
);

export const ListIcon = ({ size = 16 }: Size) => (
  <Icon size={size}>
    <path d="M8.5 6.5H20M8.5 12H20M8.5 17.5H20M4 6.5h.01M4 12h.01M4 17.5h.01" />
  </Icon>
);

export const SearchIcon = ({ size = 16 }: Size) => (
  <Icon size={size}>
    <circle cx="11" cy="11" r="6.5" />
    <path d="M16 16l4 4" />
  </Icon>
);

export const PackageIcon = ({ size = 40 }: Size) => (
  <Icon size={size} strokeWidth={1.5}>
    <path d="M12 3l8 4.5v9L12 21l-8-4.5v-9z M4 7.5l8 4.5 8-4.5M12 12v9" />
  </Icon>
);

export const PageIcon = ({ size = 14 }: Size) => (
  <Icon size={size}>
    <path d="M7 3.5h7l4 4v13H7z M14 3.5v4h4" />
  </Icon>
);

export const BackIcon = ({ size = 16 }: Size) => (
  <Icon size={size}>
    <path d="M15 6l-6 6 6 6" />
  </Icon>
);
