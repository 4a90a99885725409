import { act, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useAuthStore } from '../community/authStore';
import type { GoldTransaction } from './goldLog';
import { closeDialog, useDialogStore } from '../dialogs/dialogStore';
import { removeFakeBridge } from '../test/fakeBridge';
import { openInDialogHost } from '../test/dialogHost';
import { installFakeServices, type Route } from '../test/fakeServices';
import { openGoldHistory } from './GoldHistoryDialog';
import { dateText, pageCount, sourceTag } from './goldHistory';

const profilePath = (page: number) => `GET /api/players/Ash%20Walker/profile?goldLogPage=${page}&goldLogPageSize=15`;

const transaction = (id: number, extra: Partial<GoldTransaction> = {}): GoldTransaction => ({
  id,
  totalAmount: 10,
  boostAmount: 0,
  sourceType: 1,
  sourceName: null,
  eventName: null,
  createdAt: '2025-03-04T05:06:00',
  ...extra,
});

// A log of `total` transactions, newest (highest id) first, as the service pages it.
function goldLog(total: number): Record<string, Route> {
  const routes: Record<string, Route> = {};
  for (let page = 1; page <= pageCount(total); page++) {
    const ids = Array.from({ length: 15 }, (_, index) => total - (page - 1) * 15 - index).filter((id) => id > 0);
    const transactions = ids.map((id) => transaction(id));
    routes[profilePath(page)] = { body: { goldLog: { transactions, totalCount: total, page } } };
  }
  return routes;
}

const settle = () => act(() => vi.advanceTimersByTimeAsync(0));
const pageText = () => screen.getByText(/^Page \d+ \/ \d+$/).textContent;
const firstAmounts = () => screen.getAllByRole('row').slice(1).length;
const button = (name: string) => screen.getByRole('button', { name });

beforeEach(() => {
  vi.useFakeTimers();
  useAuthStore.setState({ user: { email: 'ash@x.test', username: 'Ash Walker', accountId: '1' } });
});
afterEach(() => {
  act(() => closeDialog());
  useAuthStore.setState({ user: null });
  vi.useRealTimers();
  removeFakeBridge();
});

describe('gold history paging', () => {
  it('reads 31 transactions as 3 pages of 15, keeps the pages read and stops at the ends', async () => {
    const services = installFakeServices(goldLog(31));
    const closed = openInDialogHost(openGoldHistory);
    expect(useDialogStore.getState().props.wide).toBe(true);
    // Busy with nothing to show: a spinner.
    expect(within(screen.getByRole('dialog')).getByRole('progressbar')).toBeTruthy();
    await settle();

    expect(screen.getByRole('heading', { name: 'Gold History' })).toBeTruthy();
    const columns = screen.getAllByRole('columnheader').map((cell) => cell.textContent);
    expect(columns).toStrictEqual(['Amount', 'Source', 'Date']);
    expect(pageText()).toBe('Page 1 / 3');
    expect(button('Prev').hasAttribute('disabled')).toBe(true);
    fireEvent.click(button('Next'));
    // While the next page loads, the table stays, dimmed, and both controls wait.
    expect(document.querySelector('.gold-history__table--busy')).toBeTruthy();
    expect(button('Next').hasAttribute('disabled')).toBe(true);
    await settle();
    fireEvent.click(button('Next'));
    await settle();
    expect(pageText()).toBe('Page 3 / 3');
    expect(firstAmounts()).toBe(1);
    expect(button('Next').hasAttribute('disabled')).toBe(true);

    // A page read before shows at once, then is read again; when that read fails it stays.
    services.routes[profilePath(2)] = { status: 500, body: '' };
    fireEvent.click(button('Prev'));
    expect(firstAmounts()).toBe(15);
    await settle();
    expect(pageText()).toBe('Page 2 / 3');
    expect(firstAmounts()).toBe(15);
    expect(services.requests.map((request) => request.path)).toStrictEqual(
      [1, 2, 3, 2].map((page) => profilePath(page).slice(4)),
    );

    fireEvent.click(button('Close'));
    await expect(closed).resolves.toBeUndefined();
  });

  it('shows "No transactions found" when the first page cannot be read', async () => {
    installFakeServices({ [profilePath(1)]: { status: 502, body: '<html>' } });
    void openInDialogHost(openGoldHistory);
    await settle();
    expect(screen.getByText('No transactions found')).toBeTruthy();
    expect(screen.queryByText(/^Page/)).toBeNull();
  });

  it('shows a single page without page controls', async () => {
    installFakeServices(goldLog(15));
    void openInDialogHost(openGoldHistory);
    await settle();
    expect(firstAmounts()).toBe(15);
    expect(screen.queryByRole('button', { name: 'Next' })).toBeNull();
  });
});

describe('gold history rows', () => {
  it('writes amounts with their sign and bonus, sources as tags and dates in local time', async () => {
    installFakeServices({
      [profilePath(1)]: {
        body: {
          goldLog: {
            transactions: [
              transaction(1, { totalAmount: -25, sourceType: 6, eventName: 'Correction' }),
              transaction(2, {
                totalAmount: 40,
                boostAmount: 10,
                sourceType: 4,
                sourceName: 'Week 3',
                eventName: 'ignored',
              }),
              transaction(3, { totalAmount: 0, sourceType: 9 }),
            ],
            totalCount: 3,
            page: 1,
          },
        },
      },
    });
    void openInDialogHost(openGoldHistory);
    await settle();
    const rows = screen.getAllByRole('row').slice(1) as HTMLTableRowElement[];
    const cells = rows.map((row) => [...row.cells].map((cell) => cell.textContent));
    expect(cells).toStrictEqual([
      ['-25', 'AdminCorrection', '04/03/2025 05:06'],
      ['+40 (+10 bonus)', 'Weekly RewardWeek 3', '04/03/2025 05:06'],
      ['+0', 'Other', '04/03/2025 05:06'],
    ]);
    expect(screen.getByText('-25').className).toBe('gold-history__loss');
    expect(screen.getByText('+40').className).toBe('gold-history__gain');
  });

  it('names each source and colours it on its base colour at 25 %', () => {
    expect([1, 2, 3, 4, 5, 6, 0].map((type) => sourceTag(type).label)).toStrictEqual([
      'Match',
      'Achievement',
      'Daily Quest',
      'Weekly Reward',
      'Referral',
      'Admin',
      'Other',
    ]);
    expect(sourceTag(1)).toMatchObject({ colour: '#64b5f6', background: 'rgba(33, 150, 243, 0.25)' });
    expect(sourceTag(7)).toMatchObject({
      colour: 'rgba(255, 255, 255, 0.55)',
      background: 'rgba(255, 255, 255, 0.08)',
    });
  });

  it('writes dates as day/month/year and 24-hour time', () => {
    expect(dateText('2025-12-31T23:59:00')).toBe('31/12/2025 23:59');
    expect(dateText(new Date(2025, 0, 2, 3, 4).toISOString())).toBe('02/01/2025 03:04');
  });
});
