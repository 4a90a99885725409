import { ClientList } from '../editions/ClientList';
import { useTaskQueue } from '../queue/taskQueueStore';
import { Tooltip } from '../components/Tooltip';
import { COMMUNITY_LINKS } from './communityLinks';
import { ChatIcon, CodeIcon, DownloadIcon } from '../components/icons/frameIcons';
import { LauncherUpdateButton, LauncherVersion } from './LauncherVersion';
import { SidebarEntry } from './SidebarEntry';
import { UserBox } from './UserBox';
import './Sidebar.css';

const linkIcons = { Discord: <ChatIcon />, GitHub: <CodeIcon /> };

// "Downloads " alone with an empty queue, else with the number of tasks in brackets.
export function downloadsLabel(taskCount: number): string {
  return taskCount > 0 ? `Downloads (${taskCount})` : 'Downloads ';
}

// The Downloads entry alone follows the queue's length, so a new or finished task re-renders it and
// not the whole sidebar.
function DownloadsEntry() {
  const taskCount = useTaskQueue((queue) => queue.tasks.length);
  return (
    <SidebarEntry to="/queue" icon={<DownloadIcon />}>
      {downloadsLabel(taskCount)}
    </SidebarEntry>
  );
}

export function Sidebar() {
  return (
    <aside className="sidebar">
      <nav className="sidebar__editions" aria-label="Editions">
        <ClientList />
      </nav>
      <div className="sidebar__bottom">
        <DownloadsEntry />
        <UserBox />
        <footer className="sidebar__footer">
          <div className="sidebar__version">
            <LauncherVersion />
          </div>
          <div className="sidebar__links">
            {COMMUNITY_LINKS.map(({ label, href }) => (
              <Tooltip key={label} text={label}>
                <a className="sidebar__link" href={href} target="_blank" rel="noreferrer" aria-label={label}>
                  {linkIcons[label]}
                </a>
              </Tooltip>
            ))}
            <LauncherUpdateButton />
          </div>
        </footer>
      </div>
    </aside>
  );
}
