import { describe, expect, it } from 'vitest';
import { HttpError } from './http';
import { loginFailure } from './signInRules';

const until = '2031-03-04T10:00:00Z';
const refused = (status: number, data: unknown) => new HttpError(`HTTP ${status}`, status, data);

const SOMETHING_WRONG = { kind: 'message', text: 'Something went wrong. Please try again.' };

describe('loginFailure', () => {
  it.each<[string, unknown, unknown]>([
    ['401', refused(401, ''), { kind: 'message', text: 'Invalid email or password.' }],
    [
      'a ban with its end',
      refused(400, { code: 'ACCOUNT_BANNED', banReason: 'Cheating', bannedUntil: until }),
      { kind: 'banned', reason: 'Cheating', until: new Date(until).toLocaleDateString() },
    ],
    [
      'a ban without an end',
      refused(400, { code: 'ACCOUNT_BANNED', banReason: 'Spam', bannedUntil: null }),
      { kind: 'banned', reason: 'Spam', until: null },
    ],
    [
      'a ban with an end that is no date',
      refused(400, { code: 'ACCOUNT_BANNED', banReason: 'Spam', bannedUntil: 'forever' }),
      { kind: 'banned', reason: 'Spam', until: 'forever' },
    ],
    ['an unverified address', refused(400, { code: 'EMAIL_NOT_VERIFIED' }), { kind: 'unverified' }],
    ['another 400 code', refused(400, { code: 'BAD_INPUT' }), SOMETHING_WRONG],
    ['a 400 with a text body', refused(400, 'ACCOUNT_BANNED'), SOMETHING_WRONG],
    ['a banned code with 403', refused(403, { code: 'ACCOUNT_BANNED' }), SOMETHING_WRONG],
    ['no connection', new Error('Connection refused'), SOMETHING_WRONG],
  ])('%s', (_, error, shown) => {
    expect(loginFailure(error)).toStrictEqual(shown);
  });
});
