import { afterEach, describe, expect, it } from 'vitest';
import { removeFakeBridge } from '../test/fakeBridge';
import { installFakeServices } from '../test/fakeServices';
import * as api from './endpoints';

afterEach(removeFakeBridge);

const bearer = { Authorization: 'Bearer t' };

describe('community endpoints', () => {
  it.each<[string, () => Promise<unknown>, { method: string; path: string; json?: unknown; auth?: boolean }]>([
    [
      'the mod list with every query value',
      () => api.fetchMods({ page: 2, pageSize: 24, sortBy: 'new', sortDesc: true, tagIds: [3, 9], search: 'a&b' }),
      { method: 'GET', path: '/api/mods?page=2&pageSize=24&sortBy=new&sortDesc=true&tagIds=3&tagIds=9&search=a%26b' },
    ],
    [
      'the mod list without tags or search',
      () => api.fetchMods({ page: 1, pageSize: 12, sortBy: 'name', sortDesc: false, tagIds: [], search: '' }),
      { method: 'GET', path: '/api/mods?page=1&pageSize=12&sortBy=name&sortDesc=false' },
    ],
    [
      'statistics of an encoded name',
      () => api.fetchPlayerStats('Ra gna/Ŝ'),
      { method: 'GET', path: '/api/stats/Ra%20gna%2F%C5%9C' },
    ],
    [
      'the profile of an encoded name',
      () => api.fetchPlayerProfile('a?b', 3, 10),
      { method: 'GET', path: '/api/players/a%3Fb/profile?goldLogPage=3&goldLogPageSize=10' },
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
    ['the gold amount', () => api.fetchGoldAmount('t'), { method: 'GET', path: '/api/items/gold', auth: true }],
    [
      'an item salvage',
      () => api.salvageItem('t', 42),
      { method: 'POST', path: '/api/items/salvage/42', json: {}, auth: true },
    ],
    [
      'a removal of an active item',
      () => api.deleteActiveItem('t', 7),
      { method: 'POST', path: '/api/items/delete-active/7', json: {}, auth: true },
    ],
  ])('%s', async (_, call, expected) => {
    const { requests } = installFakeServices({ [`${expected.method} ${expected.path}`]: { body: '' } });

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
