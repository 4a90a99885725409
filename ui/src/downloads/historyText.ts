import { CHANNELS, CHANNEL_ICONS, CHANNEL_KEYS, isChannelKey } from '../editions/channels';
import type { HistoryRecord } from '../queue/downloadHistoryStore';

// Edition records carry the display name, mod records the channel key.
export function historyEditionName(channel: string): string {
  return isChannelKey(channel) ? CHANNELS[channel].name : channel;
}

export function historyIcon(channel: string): string {
  const key = CHANNEL_KEYS.find((candidate) => candidate === channel || CHANNELS[candidate].name === channel);
  return CHANNEL_ICONS[key ?? 'stable'];
}

export function historyTitle(record: HistoryRecord): string {
  const edition = historyEditionName(record.channel);
  return record.modName !== undefined ? `${edition} — ${record.modName}` : `${record.game} — ${edition}`;
}

const v = (version: string) => `v${version}`;

export function historyDetail({ type, version, previousVersion, repairedFiles = [] }: HistoryRecord): string {
  switch (type) {
    case 'install':
      return version ? v(version) : 'New install';
    case 'update':
      if (version && previousVersion) return `${v(previousVersion)} → ${v(version)}`;
      return version ? `Updated to ${v(version)}` : 'Updated';
    case 'repair': {
      const count = repairedFiles.length;
      const result =
        count > 0 ? `${count} ${count === 1 ? 'file' : 'files'} repaired` : 'All files verified and up-to-date';
      return version ? `${v(version)} — ${result}` : result;
    }
    case 'uninstall':
      return version ? `${v(version)} removed` : 'Uninstalled';
  }
}

export function historyBadge({ type, repairedFiles = [] }: HistoryRecord): string {
  switch (type) {
    case 'install':
      return 'Installed';
    case 'update':
      return 'Updated';
    case 'repair':
      return repairedFiles.length > 0 ? 'Repaired' : 'Verified';
    case 'uninstall':
      return 'Uninstalled';
  }
}

const MINUTE = 60 * 1000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

// Recent records count back from now; older ones show their date, with the year only when it is not this one.
export function historyTime(timestamp: string, now = new Date(), locale?: string): string {
  const time = new Date(timestamp);
  const age = now.getTime() - time.getTime();
  if (age < MINUTE) return 'Just now';
  if (age < HOUR) return `${Math.floor(age / MINUTE)}m ago`;
  if (age < DAY) return `${Math.floor(age / HOUR)}h ago`;
  if (age < 7 * DAY) return `${Math.floor(age / DAY)}d ago`;
  const sameYear = time.getFullYear() === now.getFullYear();
  return time.toLocaleDateString(locale, { month: 'short', day: 'numeric', ...(sameYear ? {} : { year: 'numeric' }) });
}
