import { Tooltip } from '../components/Tooltip';
import type { HistoryRecord } from '../queue/downloadHistoryStore';
import { historyBadge, historyDetail, historyIcon, historyTime, historyTitle } from './historyText';
import { InfoIcon } from '../components/icons/queueIcons';

export function HistoryEntry({ record, now }: { record: HistoryRecord; now: Date }) {
  const repaired = record.type === 'repair' ? (record.repairedFiles ?? []) : [];
  return (
    <div className="queue-entry history-entry">
      <img className="queue-entry__icon" src={historyIcon(record.channel)} alt="" />
      <div className="queue-entry__text">
        <span className="queue-entry__name">{historyTitle(record)}</span>
        <span className="queue-entry__detail">
          {historyDetail(record)}
          {repaired.length > 0 && (
            <Tooltip text={<span className="history-entry__files">{repaired.join('\n')}</span>}>
              <span className="history-entry__info" aria-label="Repaired files">
                <InfoIcon size={13} />
              </span>
            </Tooltip>
          )}
        </span>
      </div>
      <div className="queue-entry__badges">
        {record.modName !== undefined && <span className="queue-badge">Mod</span>}
        <span className={`queue-badge queue-badge--${record.type}`}>{historyBadge(record)}</span>
      </div>
      <span className="history-entry__time">{historyTime(record.timestamp, now)}</span>
    </div>
  );
}
