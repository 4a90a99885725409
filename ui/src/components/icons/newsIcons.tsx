import { Icon } from './Icon';

export const ChevronLeftIcon = ({ size = 16 }: { size?: number }) => (
  <Icon size={size} strokeWidth={2.5}>
    <path d="M15 5l-7 7 7 7" />
  </Icon>
);

export const DocumentIcon = ({ size = 28 }: { size?: number }) => (
  <Icon size={size}>
    <path d="M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z" />
    <path d="M14 3v5h5M9 13h6M9 17h6" />
  </Icon>
);
