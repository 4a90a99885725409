import { CHANNELS, CHANNEL_ICONS, channelOfProfile } from '../editions/channels';
import { Tooltip } from '../components/Tooltip';
import type { QueuedTask } from './queuedTask';
import { RemoveIcon } from '../components/icons/queueIcons';

export interface QueueEntryText {
  icon: string;
  name: string;
  detail: string;
  badges: string[];
}

const KIND_BADGES = { install: 'Install', patch: 'Update', uninstall: 'Uninstall' } as const;

export function queueEntryText(task: QueuedTask): QueueEntryText {
  if (task.kind === 'mod-install') {
    const key = channelOfProfile(task.profile) ?? 'stable';
    return {
      icon: CHANNEL_ICONS[key],
      name: `${CHANNELS[key].name} — ${task.modName}`,
      detail: `by ${task.modAuthor}`,
      badges: ['Mod', 'Install'],
    };
  }
  return {
    icon: CHANNEL_ICONS[task.channel],
    name: 'Korvash',
    detail: CHANNELS[task.channel].name,
    badges: [KIND_BADGES[task.kind]],
  };
}

// One task's row: in the banner without badges, in the list with them.
export function QueueEntry({ task, banner, onRemove }: { task: QueuedTask; banner?: boolean; onRemove?: () => void }) {
  const { icon, name, detail, badges } = queueEntryText(task);
  return (
    <div className={banner ? 'queue-entry queue-entry--banner' : 'queue-entry'}>
      <img className="queue-entry__icon" src={icon} alt="" />
      <div className="queue-entry__text">
        <span className="queue-entry__name">{name}</span>
        <span className="queue-entry__detail">{detail}</span>
      </div>
      {!banner && (
        <div className="queue-entry__badges">
          {badges.map((badge) => (
            <span key={badge} className="queue-badge">
              {badge}
            </span>
          ))}
        </div>
      )}
      {onRemove && (
        <Tooltip text="Remove">
          <button type="button" className="queue-entry__remove" aria-label="Remove" onClick={onRemove}>
            <RemoveIcon />
          </button>
        </Tooltip>
      )}
    </div>
  );
}
