import type { ReactNode } from 'react';
import { NavLink } from 'react-router';
import './SidebarEntry.css';

// Highlighted when hovered (in the style sheet) or when its link is the page shown.
export const sidebarEntryClass = ({ isActive }: { isActive: boolean }) =>
  isActive ? 'sidebar-entry sidebar-entry--current' : 'sidebar-entry';

// A row of the sidebar: an accent icon and its text.
export function SidebarEntry({ to, icon, children }: { to: string; icon: ReactNode; children: ReactNode }) {
  return (
    <NavLink to={to} end className={sidebarEntryClass}>
      <span className="sidebar-entry__icon">{icon}</span>
      <span className="sidebar-entry__text">{children}</span>
    </NavLink>
  );
}
