import type { ReactNode } from 'react';
import { NavLink } from 'react-router';

// A row of the sidebar: an accent icon and its text, highlighted when hovered or when it is the page shown.
export function SidebarEntry({ to, icon, children }: { to: string; icon: ReactNode; children: ReactNode }) {
  return (
    <NavLink to={to} end className={({ isActive }) => (isActive ? 'sidebar-entry sidebar-entry--current' : 'sidebar-entry')}>
      <span className="sidebar-entry__icon">{icon}</span>
      <span className="sidebar-entry__text">{children}</span>
    </NavLink>
  );
}
