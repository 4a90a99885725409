import { GOLD_HISTORY_PAGE_SIZE, type GoldTransaction } from './goldLog';

export function pageCount(totalCount: number): number {
  return Math.max(1, Math.ceil(totalCount / GOLD_HISTORY_PAGE_SIZE));
}

// "+40" for a gain (and for nothing), "-25" for a loss.
export function amountText(amount: number): string {
  return amount >= 0 ? `+${amount}` : String(amount);
}

export function bonusText(boostAmount: number): string | null {
  return boostAmount > 0 ? `(+${boostAmount} bonus)` : null;
}

export interface SourceTag {
  label: string;
  colour: string;
  background: string;
}

// Each source's tag: its text colour on its base colour at 25 % opacity.
const SOURCE_TAGS: Record<number, SourceTag> = {
  1: { label: 'Match', colour: '#64b5f6', background: 'rgba(33, 150, 243, 0.25)' },
  2: { label: 'Achievement', colour: '#81c784', background: 'rgba(76, 175, 80, 0.25)' },
  3: { label: 'Daily Quest', colour: '#4dd0e1', background: 'rgba(0, 188, 212, 0.25)' },
  4: { label: 'Weekly Reward', colour: '#ffb74d', background: 'rgba(255, 152, 0, 0.25)' },
  5: { label: 'Referral', colour: '#ce93d8', background: 'rgba(156, 39, 176, 0.25)' },
  6: { label: 'Admin', colour: '#e57373', background: 'rgba(244, 67, 54, 0.25)' },
};

const OTHER_SOURCE: SourceTag = {
  label: 'Other',
  colour: 'rgba(255, 255, 255, 0.55)',
  background: 'rgba(255, 255, 255, 0.08)',
};

export function sourceTag(sourceType: number): SourceTag {
  return SOURCE_TAGS[sourceType] ?? OTHER_SOURCE;
}

export function sourceDetail(transaction: GoldTransaction): string | null {
  return transaction.sourceName || transaction.eventName || null;
}

const twoDigits = (value: number) => String(value).padStart(2, '0');

// "dd/mm/yyyy hh:mm" in local time, hours 0 to 23; nothing for a date that could not be read.
export function dateText(createdAt: string | undefined): string {
  const date = new Date(createdAt ?? NaN);
  if (Number.isNaN(date.getTime())) return '';
  const year = String(date.getFullYear()).padStart(4, '0');
  const day = `${twoDigits(date.getDate())}/${twoDigits(date.getMonth() + 1)}/${year}`;
  return `${day} ${twoDigits(date.getHours())}:${twoDigits(date.getMinutes())}`;
}
