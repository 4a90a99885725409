import { afterEach, describe, expect, it } from 'vitest';
import { removeFakeBridge } from '../test/fakeBridge';
import { installFakeServices } from '../test/fakeServices';
import { readGoldLog } from '../account/goldLog';
import { readPlayerStats } from '../account/playerStats';
import { deleteActiveItem, salvageItem } from '../account/runeItems';
import { readModsList } from '../mods/browse/modQueries';
import * as api from './endpoints';
import { readGoldAmount } from './goldAmount';

afterEach(removeFakeBridge);

const bearer = { Authorization: 'Bearer t' };

describe('community endpoints', () => {
  it.each<[string, () => Promise<unknown>, { method: string; path: string; json?: unknown; auth?: boolean; reply?: unknown }]>([
    [
      'the mod list with every query value',
      () => readModsList({ page: 2, pageSize: 24, sortBy: 'new', sortDesc: true, tagIds: [3, 9], search: 'a&b' }),
      { method: 'GET', path: '/api/mods?page=2&pageSize=24&sortBy=new&sortDesc=true&tagIds=3&tagIds=9&search=a%26b', reply: { items: [], totalCount: 0 } },
    ],
    [
      'the mod list without tags or search',
      () => readModsList({ page: 1, pageSize: 12, sortBy: 'name', sortDesc: false, tagIds: [], search: '' }),
      { method: 'GET', path: '/api/mods?page=1&pageSize=12&sortBy=name&sortDesc=false', reply: { items: [], totalCount: 0 } },
    ],
    [
      'statistics of an encoded name',
      () => readPlayerStats('Ra gna/Ŝ'),
      { method: 'GET', path: '/api/stats/Ra%20gna%2F%C5%9C', reply: {} },
    ],
    [
      'the profile of an encoded name',
      () => readGoldLog('a?b', 3, 10),
      { method: 'GET', path: '/api/players/a%3Fb/profile?goldLogPage=3&goldLogPageSize=10',
        reply: { goldLog: { transactions: [], totalCount: 0, page: 3 } },
      },
    ],
    [
      'registration without a referral code',
      () => api.requestRegistration('Ragna', 'r@x.test', 'Pw1!aaaa', ''),
      {
        method: 'POST',
        path: '/api/authentication/register',
        json: { username: 'Ragna', email: 'r@x.test', password: 'Pw1!aaaa' },
      },
    ],
    [
      'registration with a referral code',
      () => api.requestRegistration('Ragna', 'r@x.test', 'Pw1!aaaa', 'Friend'),
      {
        method: 'POST',
        path: '/api/authentication/register',
        json: { username: 'Ragna', email: 'r@x.test', password: 'Pw1!aaaa', referralCode: 'Friend' },
      },
    ],
    ['the gold amount', () => readGoldAmount('t'), { method: 'GET', path: '/api/items/gold', auth: true, reply: 0 }],
    [
      'an item salvage',
      () => salvageItem('t', 42),
      { method: 'POST', path: '/api/items/salvage/42', json: {}, auth: true },
    ],
    [
      'a removal of an active item',
      () => deleteActiveItem('t', 7),
      { method: 'POST', path: '/api/items/delete-active/7', json: {}, auth: true },
    ],
  ])('%s', async (_, call, expected) => {
    const { requests } = installFakeServices({ [`${expected.method} ${expected.path}`]: { body: expected.reply ?? '' } });

    await call();

    expect(requests).toHaveLength(1);
    expect(requests[0]).toMatchObject({ method: expected.method, path: expected.path });
    if (expected.json !== undefined) expect(requests[0]?.json).toStrictEqual(expected.json);
    if (expected.auth) expect(requests[0]?.headers).toMatchObject(bearer);
  });

  it('reads check-exists as a boolean', async () => {
    installFakeServices({ 'POST /api/authentication/check-exists': { body: { usernameExists: true } } });

    await expect(api.requestUsernameExists('Ragna')).resolves.toBe(true);
  });
});
