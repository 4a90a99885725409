import { afterEach, describe, expect, it } from 'vitest';
import { readGoldLog } from '../account/goldLog';
import { readPlayerStats } from '../account/playerStats';
import { generateItem, readActiveItems } from '../account/runeItems';
import { readModDetail } from '../mods/browse/modDetailQuery';
import { readModsList } from '../mods/browse/modQueries';
import { readNewsIndex } from '../news/newsQueries';
import { removeFakeBridge } from '../test/fakeBridge';
import { installFakeServices } from '../test/fakeServices';
import { readGoldAmount } from './goldAmount';
import { ReplyShapeError } from './replySchema';
import { requestLogin } from './sessionTokens';

afterEach(removeFakeBridge);

const TAG = { id: 1, name: 'Maps', color: '#4caf50', slug: 'maps' };
const NEWS = { id: 6, title: 'Patch 1.0.3', author: 'Korvash Team', createdAt: '2025-03-01T17:00:00Z', content: '# Hi' };
const MOD = {
  id: 1,
  name: 'Ashen Valley',
  author: 'Cinderwright',
  primaryImageUrl: '/img/a.svg',
  isPinned: true,
  totalDownloads: 10,
  latestVersion: '1.2.0',
  tags: [TAG],
};
const VERSION = {
  id: 101,
  version: '1.2.0',
  isLatest: true,
  fileSize: 10,
  downloadCount: 2,
  createdAt: '2025-03-02T18:20:00Z',
  downloadUrl: 'packages/a.zip',
  fileName: 'a.zip',
};
const DETAIL = {
  id: 1,
  slug: 'ashen-valley',
  name: 'Ashen Valley',
  author: 'Cinderwright',
  description: 'A valley.',
  totalDownloads: 10,
  createdAt: '2024-02-11T10:00:00Z',
  updatedAt: '2025-03-02T18:20:00Z',
  tags: [TAG],
  images: [{ id: 1, imageUrl: '/img/a.svg', displayOrder: 1 }],
  versions: [VERSION],
};
const TRANSACTION = { id: 1, totalAmount: 40, boostAmount: 0, sourceType: 2, sourceName: null, eventName: null, createdAt: '2025-01-01T10:00:00Z' };
const RUNE = { id: 9, type: 1, color: 2, passive: 3, active: 4 };

type Change = readonly [path: readonly (string | number)[], value: unknown];

// The record with the value at `path` replaced (undefined removes the field).
function changed(record: unknown, [path, value]: Change): unknown {
  if (path.length === 0) return value;
  // Through JSON, so that items the table shares become copies of their own.
  const copy = JSON.parse(JSON.stringify(record)) as Record<string | number, unknown>;
  let parent = copy;
  for (const step of path.slice(0, -1)) parent = parent[step] as Record<string | number, unknown>;
  const last = path.at(-1)!;
  if (value === undefined) delete parent[last];
  else parent[last] = value;
  return copy;
}

interface Resource {
  name: string;
  route: string;
  read: () => Promise<unknown>;
  record: unknown;
  // Changes that fail the whole read.
  failing: readonly Change[];
  // What of the reply the reader answers, when not the whole of it.
  answered?: (reply: never) => unknown;
  // Changes that leave out one item: the path, in what the reader answers, of the list that then holds
  // one item less.
  leavingOut: readonly (readonly [Change, readonly (string | number)[]])[];
}

const WRONG = [null, { text: 'object' }, 42, 'text'];
// Each required field missing, null or of another type; values of the field's own type are skipped.
function everyFault(base: readonly (string | number)[], fields: readonly string[], record: Record<string, unknown>): Change[] {
  return fields.flatMap((field) =>
    [undefined, ...WRONG]
      .filter((value) => value === undefined || typeof value !== typeof record[field] || value === null)
      .map((value): Change => [[...base, field], value]),
  );
}

const RESOURCES: Resource[] = [
  {
    name: 'news',
    route: 'GET /api/news',
    read: readNewsIndex,
    record: { items: [NEWS, NEWS] },
    answered: (reply: { items: unknown }) => reply.items,
    failing: [[['items'], 'not a list'], [['items'], null], [['items'], { 0: NEWS }]],
    leavingOut: everyFault(['items', 0], ['id', 'title', 'author', 'content'], NEWS).map((change) => [change, []]),
  },
  {
    name: 'catalogue page',
    route: 'GET /api/mods?page=1&pageSize=24&sortBy=downloads&sortDesc=true',
    read: () => readModsList({ page: 1, pageSize: 24, sortBy: 'downloads', sortDesc: true, tagIds: [] }),
    record: { items: [MOD, MOD], totalCount: 2 },
    failing: [[['items'], 'not a list'], [['totalCount'], null], [['totalCount'], undefined]],
    leavingOut: [
      ...everyFault(['items', 0], ['id', 'name', 'author', 'latestVersion', 'isPinned', 'totalDownloads'], MOD).map(
        (change): [Change, string[]] => [change, ['items']],
      ),
      [[['items', 0, 'tags'], null], ['items']],
      [[['items', 0, 'primaryImageUrl'], 5], ['items']],
      [[['items', 0, 'tags', 0, 'color'], null], ['items', 0, 'tags']],
      [[['items', 0, 'tags', 0, 'id'], 'one'], ['items', 0, 'tags']],
    ],
  },
  {
    name: 'mod detail',
    route: 'GET /api/mods/1',
    read: () => readModDetail(1),
    record: { ...DETAIL, versions: [VERSION, VERSION], images: [DETAIL.images[0], DETAIL.images[0]], tags: [TAG, TAG] },
    failing: [
      ...everyFault([], ['id', 'slug', 'name', 'author', 'description', 'totalDownloads'], DETAIL),
      [['versions'], null],
      [['images'], 'none'],
      [['tags'], { 0: TAG }],
    ],
    leavingOut: [
      ...everyFault(['versions', 0], ['id', 'version', 'isLatest', 'downloadUrl', 'fileName', 'fileSize'], VERSION).map(
        (change): [Change, string[]] => [change, ['versions']],
      ),
      [[['versions', 0, 'changelog'], 5], ['versions']],
      [[['images', 0, 'imageUrl'], null], ['images']],
      [[['tags', 1, 'color'], null], ['tags']],
    ],
  },
  {
    name: 'gold history',
    route: 'GET /api/players/Ragna/profile?goldLogPage=1&goldLogPageSize=10',
    read: () => readGoldLog('Ragna', 1, 10),
    record: { goldLog: { transactions: [TRANSACTION, TRANSACTION], totalCount: 2, page: 1 } },
    answered: (reply: { goldLog: unknown }) => reply.goldLog,
    failing: [[['goldLog'], null], [['goldLog', 'transactions'], 'none'], [['goldLog', 'totalCount'], undefined]],
    leavingOut: [
      ...everyFault(['goldLog', 'transactions', 0], ['id', 'totalAmount', 'boostAmount', 'sourceType'], TRANSACTION).map(
        (change): [Change, string[]] => [change, ['transactions']],
      ),
      [[['goldLog', 'transactions', 0, 'sourceName'], 3], ['transactions']],
    ],
  },
  {
    name: 'items',
    route: 'GET /api/items/active',
    read: () => readActiveItems('t'),
    record: [RUNE, RUNE],
    failing: [[[], { 0: RUNE }]],
    leavingOut: everyFault([0], ['id', 'type', 'color', 'passive', 'active'], RUNE).map((change) => [change, []]),
  },
  {
    name: 'generated item',
    route: 'POST /api/items/generate',
    read: () => generateItem('t', { type: 1, color: 1, passive: 1, active: 1, isRandom: false }),
    record: RUNE,
    failing: everyFault([], ['id', 'type', 'color', 'passive', 'active'], RUNE),
    leavingOut: [],
  },
  {
    name: 'sign-in reply',
    route: 'POST /api/authentication/login',
    read: () => requestLogin('r@x.test', 'pw'),
    record: { token: 'a.b.c', refreshToken: 'r' },
    failing: everyFault([], ['token', 'refreshToken'], { token: '', refreshToken: '' }),
    leavingOut: [],
  },
];

// The reply as the service's route would send it: the record itself, or the root of a top-level list.
const at = (value: unknown, path: readonly (string | number)[]) =>
  path.reduce<unknown>((node, step) => (node as Record<string | number, unknown>)[step], value);

function serve(resource: Resource, body: unknown) {
  return installFakeServices({ [resource.route]: { body } });
}

const logged = (fake: ReturnType<typeof installFakeServices>) =>
  fake.bridge.invoke.mock.calls.filter(([command]) => command === 'framework:log|write').map(([, args]) => args?.message);

describe.each(RESOURCES)('the $name record', (resource) => {
  it('reads the record as the service sends it', async () => {
    serve(resource, resource.record);

    await expect(resource.read()).resolves.toBeDefined();
  });

  it.each(resource.failing.map((change) => [change[0].join('.') || 'the reply', change[1], change] as const))(
    '%s as %j fails the read',
    async (_, __, change) => {
      serve(resource, changed(resource.record, change));

      await expect(resource.read()).rejects.toBeInstanceOf(ReplyShapeError);
    },
  );

  it.each(resource.leavingOut.map(([change, list]) => [change[0].join('.'), change[1], change, list] as const))(
    '%s as %j leaves that one item out and logs it once',
    async (_, __, change, list) => {
      const fake = serve(resource, changed(resource.record, change));

      const read = await resource.read();

      const whole = resource.answered ? resource.answered(resource.record as never) : resource.record;
      expect(at(read, list)).toHaveLength((at(whole, list) as unknown[]).length - 1);
      expect(logged(fake)).toHaveLength(1);
      expect(logged(fake)[0]).toMatch(new RegExp(`^Left out item \\d+ of .+: ${change[0].at(-1)}`));
    },
  );
});

describe('dates and figures that cannot be read', () => {
  it.each(['not a date', 17, null, { at: 1 }])('a news item dated %j is kept without a date', async (createdAt) => {
    installFakeServices({ 'GET /api/news': { body: { items: [{ ...NEWS, createdAt }] } } });

    const [item] = await readNewsIndex();

    expect(item).toStrictEqual({ ...NEWS, createdAt: undefined });
  });

  it('a mod version and a gold transaction with unreadable dates are kept without them', async () => {
    installFakeServices({
      'GET /api/mods/1': { body: { ...DETAIL, createdAt: 'soon', versions: [{ ...VERSION, createdAt: 3 }] } },
      'GET /api/players/Ragna/profile?goldLogPage=1&goldLogPageSize=10': {
        body: { goldLog: { transactions: [{ ...TRANSACTION, createdAt: '' }], totalCount: 1, page: 1 } },
      },
    });

    const detail = await readModDetail(1);
    const log = await readGoldLog('Ragna', 1, 10);

    expect([detail.createdAt, detail.updatedAt, detail.versions[0]?.createdAt]).toEqual([undefined, DETAIL.updatedAt, undefined]);
    expect(log.transactions[0]?.createdAt).toBeUndefined();
  });

  it.each([
    [{ exp: 'many', achievementPoints: 3 }, { exp: null, achievementPoints: 3 }],
    [{}, { exp: null, achievementPoints: null }],
    [{ exp: 27, achievementPoints: { n: 1 } }, { exp: 27, achievementPoints: null }],
  ])('player statistics %j read as %j', async (body, stats) => {
    installFakeServices({ 'GET /api/stats/Ragna': { body } });

    await expect(readPlayerStats('Ragna')).resolves.toStrictEqual(stats);
  });

  it.each([['"12"'], ['null'], [{ gold: 1 }]])('a gold amount of %s fails its read', async (body) => {
    installFakeServices({ 'GET /api/items/gold': { body } });

    await expect(readGoldAmount('t')).rejects.toBeInstanceOf(ReplyShapeError);
  });
});
