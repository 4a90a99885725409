import * as Dialog from '@radix-ui/react-dialog';
import { useState } from 'react';
import { useAuthStore } from '../community/authStore';
import { useGoldHistoryPage, type GoldTransaction } from './goldLog';
import { closeDialog, openDialog } from '../dialogs/dialogStore';
import { Spinner } from '../components/Spinner';
import { amountText, bonusText, dateText, pageCount, sourceDetail, sourceTag } from './goldHistory';
import './GoldHistoryDialog.css';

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
  const [wanted, setWanted] = useState(1);
  const read = useGoldHistoryPage(useAuthStore((auth) => auth.user), wanted);
  const busy = read.isFetching;
  // A page that failed shows nothing unless it was read before, and a page being read keeps the page
  // shown before; the reply names the page it holds.
  const transactions = read.data?.transactions ?? [];
  const totalCount = read.data?.totalCount ?? 0;
  const page = read.isSuccess && !busy && !read.isPlaceholderData ? read.data.page : wanted;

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
          <button type="button" disabled={busy || page <= 1} onClick={() => setWanted(page - 1)}>
            Prev
          </button>
          <span>
            Page {page} / {pages}
          </span>
          <button type="button" disabled={busy || page >= pages} onClick={() => setWanted(page + 1)}>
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
