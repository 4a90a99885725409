import * as Progress from '@radix-ui/react-progress';
import { useNavigate } from 'react-router';
import { Button, ButtonColor } from '../components/Button';
import { Tooltip } from '../components/Tooltip';
import { channelOfProfile } from '../editions/channels';
import { DownloadIcon } from '../components/icons/frameIcons';
import type { QueuedTask } from './queuedTask';
import { useDownloadHistory } from '../queue/downloadHistoryStore';
import { HistoryEntry } from './HistoryEntry';
import { percentage, useProgress } from '../queue/progressStore';
import { ProgressText } from '../queue/ProgressText';
import { QueueEntry } from './QueueEntry';
import { relativeTimeText } from '../queue/relativeTime';
import { cancelQueuedTask } from '../queue/runner';
import { useTaskQueue } from '../queue/taskQueueStore';
import './downloads.css';

// Where a click on the running task leads: its edition's page, or the page of the mod it installs.
export function taskPage(task: QueuedTask): string {
  if (task.kind !== 'mod-install') return `/k7/${task.channel}`;
  return `/mods/${task.modId}?channel=${channelOfProfile(task.profile) ?? 'stable'}`;
}

// The running task's progress: the one part of the banner that each step redraws.
function RunningProgress({ task }: { task: QueuedTask }) {
  const record = useProgress(task.taskUUID);
  const percent = record?.state === 'downloading' ? percentage(record) : undefined;
  return (
    <>
      <ProgressText record={record} />
      <Progress.Root className="downloads__bar" value={percent ?? null}>
        <Progress.Indicator
          className={percent === undefined ? 'downloads__bar-fill downloads__bar-fill--indeterminate' : 'downloads__bar-fill'}
          style={percent === undefined ? undefined : { width: `${percent}%` }}
        />
      </Progress.Root>
    </>
  );
}

function RunningTask({ task }: { task: QueuedTask }) {
  const navigate = useNavigate();
  return (
    <section className="downloads__banner downloads__banner--task">
      <div className="downloads__banner-row">
        <button type="button" className="downloads__banner-entry" onClick={() => navigate(taskPage(task))}>
          <QueueEntry task={task} banner />
        </button>
        <Tooltip text="Cancel download">
          <span>
            <Button colour={ButtonColor.RED} compact onClick={() => void cancelQueuedTask(task)}>
              Cancel
            </Button>
          </span>
        </Tooltip>
      </div>
      <RunningProgress task={task} />
    </section>
  );
}

function History() {
  const { entries, clearHistory } = useDownloadHistory();
  const now = new Date();
  const newest = entries[0];
  return (
    <section className="downloads__box">
      <header className="downloads__box-header">
        <h2>HISTORY</h2>
        {newest && <span className="downloads__box-time">{relativeTimeText(new Date(newest.timestamp), now)}</span>}
      </header>
      {entries.length === 0 ? (
        <p className="downloads__empty">No download history yet.</p>
      ) : (
        <>
          {entries.map((record) => (
            <HistoryEntry key={record.id} record={record} now={now} />
          ))}
          <div className="downloads__clear">
            <Button colour={ButtonColor.GRAY} compact onClick={clearHistory}>
              Clear History
            </Button>
          </div>
        </>
      )}
    </section>
  );
}

export function DownloadsPage() {
  const tasks = useTaskQueue((queue) => queue.tasks) as QueuedTask[];
  const [running, ...waiting] = tasks;
  return (
    <div className="downloads page-background">
      {running ? (
        <RunningTask task={running} />
      ) : (
        <h1 className="downloads__banner downloads__heading">
          <DownloadIcon />
          DOWNLOADS
        </h1>
      )}
      {waiting.length > 0 && (
        <section className="downloads__box">
          <header className="downloads__box-header">
            <h2>QUEUED ACTIONS</h2>
          </header>
          {waiting.map((task) => (
            <QueueEntry key={task.taskUUID} task={task} onRemove={() => void cancelQueuedTask(task)} />
          ))}
        </section>
      )}
      <History />
    </div>
  );
}
