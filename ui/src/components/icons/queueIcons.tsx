// Small line icons of the queue and the edition badges, drawn in the current text colour.
import type { ReactNode } from 'react';
import { Icon as LineIcon } from './Icon';

const Icon = ({ size, children }: { size: number; children: ReactNode }) => (
  <LineIcon size={size} strokeWidth={2.5}>
    {children}
  </LineIcon>
);

export const TickIcon = ({ size = 12 }: { size?: number }) => (
  <Icon size={size}>
    <path d="M5 12.5l4.5 4.5L19 7.5" />
  </Icon>
);

export const ArrowDownIcon = ({ size = 12 }: { size?: number }) => (
  <Icon size={size}>
    <path d="M12 4v15m-6-6l6 6 6-6" />
  </Icon>
);

export const ArrowUpIcon = ({ size = 12 }: { size?: number }) => (
  <Icon size={size}>
    <path d="M12 20V5m-6 6l6-6 6 6" />
  </Icon>
);

export const ClockIcon = ({ size = 12 }: { size?: number }) => (
  <Icon size={size}>
    <circle cx="12" cy="12" r="9" />
    <path d="M12 7v5l3.5 2" />
  </Icon>
);

export const InfoIcon = ({ size = 14 }: { size?: number }) => (
  <Icon size={size}>
    <circle cx="12" cy="12" r="9" />
    <path d="M12 11v6M12 7.5h.01" />
  </Icon>
);

export const RemoveIcon = ({ size = 14 }: { size?: number }) => (
  <Icon size={size}>
    <path d="M6 6l12 12M18 6L6 18" />
  </Icon>
);
