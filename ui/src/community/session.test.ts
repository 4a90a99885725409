import { describe, expect, it } from 'vitest';
import { makeToken } from '../test/fakeServices';
import { refreshDelay, userFromToken } from './session';

const now = Date.UTC(2025, 0, 1);
const expiringIn = (ms: number) => makeToken({ exp: (now + ms) / 1000 });

describe('refreshDelay', () => {
  it.each<[string, string, number | null]>([
    ['expiring in 10 minutes', expiringIn(600_000), 300_000],
    ['expiring in 4 minutes', expiringIn(240_000), -60_000],
    ['expired an hour ago', expiringIn(-3_600_000), -3_900_000],
    ['expiring in 30 days', expiringIn(30 * 86_400_000), 30 * 86_400_000 - 300_000],
    ['without an expiry', makeToken({ username: 'a' }), null],
    ['with a text expiry', makeToken({ exp: '1735689600' }), null],
    ['of two parts', 'header.claims', null],
    ['unreadable', 'a.%%%.c', null],
  ])('a token %s gives %s', (_, token, delay) => {
    expect(refreshDelay(token, now)).toBe(delay);
  });
});

describe('userFromToken', () => {
  it('takes the three claims of the user and nothing else', () => {
    const token = makeToken({ email: 'e@x.test', username: 'Ŝiro', accountId: 'acc-7', exp: 1, role: 'admin' });

    expect(userFromToken(token)).toStrictEqual({ email: 'e@x.test', username: 'Ŝiro', accountId: 'acc-7' });
  });
});
