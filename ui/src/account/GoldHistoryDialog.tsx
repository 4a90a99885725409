import * as Dialog from '@radix-ui/react-dialog';
import { useEffect, useRef, useState } from 'react';
import { useAuthStore } from '../community/authStore';
import { readGoldLog, type GoldTransaction } from './goldLog';
import { closeDialog, openDialog } from '../dialogs/dialogStore';
import { Spinner } from '../components/Spinner';
import {
  amountText,
  bonusText,
  dateText,
  GOLD_HISTORY_PAGE_SIZE,
  pageCount,
  sourceDetail,
  sourceTag,
} from './goldHistory';
import './GoldHistoryDialog.css';

interface LoadedPage {
  transactions: GoldTransaction[];
  totalCount: number;
}

function TransactionRow({ transaction }: { transaction: GoldTransaction }) {
  const tag = sourceTag(transaction.sourceType);
  const detail = sourceDetail(transaction);
  const bonus = bonusText(transaction.boostAmount);
  const gain = transaction.totalAmount >= 0;
  return (
    <tr>
      <td>
        <span className={gain ? 'gold-history__gain' : 'gold-history__loss'}>
          {amountText(transaction.totalAmount)}
        </span>
        {bonus && <span className="gold-history__bonus"> {bonus}</span>}
      </td>
      <td>
        <span className="gold-history__tag" style={{ color: tag.colour, background: tag.background }}>
          {tag.label}
        </span>
        {detail && <span className="gold-history__detail">{detail}</span>}
      </td>
      <td className="gold-history__date">{dateText(transaction.createdAt)}</td>
    </tr>
  );
}

// The player's gold transactions, newest first, page by page; pages read once stay while it is open.
function GoldHistoryDialog() {
  const [transactions, setTransactions] = useState<GoldTransaction[]>([]);
  const [busy, setBusy] = useState(false);
  const [page, setPage] = useState(1);
  const [totalCount, setTotalCount] = useState(0);
  const cache = useRef(new Map<number, LoadedPage>());

  async function load(wanted: number) {
    const cached = cache.current.get(wanted);
    if (cached) {
      setTransactions(cached.transactions);
      setTotalCount(cached.totalCount);
    }
    setBusy(true);
    setPage(wanted);
    const username = useAuthStore.getState().user?.username;
    try {
      if (!username) return;
      const goldLog = await readGoldLog(username, wanted, GOLD_HISTORY_PAGE_SIZE);
      cache.current.set(wanted, { transactions: goldLog.transactions, totalCount: goldLog.totalCount });
      setTransactions(goldLog.transactions);
      setTotalCount(goldLog.totalCount);
      setPage(goldLog.page);
    } catch {
      if (!cached) setTransactions([]);
    } finally {
      setBusy(false);
    }
  }

  useEffect(() => {
    void load(1);
  }, []);

  const pages = pageCount(totalCount);
  return (
    <div className="gold-history">
      <div className="gold-history__header">
        <Dialog.Title className="gold-history__title">Gold History</Dialog.Title>
        <button type="button" className="gold-history__close" aria-label="Close" onClick={() => closeDialog()}>
          ✕
        </button>
      </div>
      {transactions.length > 0 ? (
        <table className={busy ? 'gold-history__table gold-history__table--busy' : 'gold-history__table'}>
          <thead>
            <tr>
              <th>Amount</th>
              <th>Source</th>
              <th>Date</th>
            </tr>
          </thead>
          <tbody>
            {transactions.map((transaction) => (
              <TransactionRow key={transaction.id} transaction={transaction} />
            ))}
          </tbody>
        </table>
      ) : busy ? (
        <div className="gold-history__waiting">
          <Spinner size={20} />
        </div>
      ) : (
        <p className="gold-history__empty">No transactions found</p>
      )}
      {transactions.length > 0 && pages > 1 && (
        <div className="gold-history__pages">
          <button type="button" disabled={busy || page <= 1} onClick={() => void load(page - 1)}>
            Prev
          </button>
          <span>
            Page {page} / {pages}
          </span>
          <button type="button" disabled={busy || page >= pages} onClick={() => void load(page + 1)}>
            Next
          </button>
        </div>
      )}
    </div>
  );
}

export function openGoldHistory(): Promise<unknown> {
  return openDialog(GoldHistoryDialog, { wide: true });
}
