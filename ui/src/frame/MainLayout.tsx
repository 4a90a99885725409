import { Outlet } from 'react-router';
import { Sidebar } from './Sidebar';
import './MainLayout.css';

export function MainLayout() {
  return (
    <div className="main-layout">
      <Sidebar />
      <div id="content" className="main-layout__content">
        <Outlet />
      </div>
    </div>
  );
}
