import { describe, expect, it, vi } from 'vitest';
import type { GenericSchema } from 'valibot';
import { PlayerProfileSchema } from '../account/goldLog';
import { PlayerStatsSchema } from '../account/playerStats';
import { RuneItemSchema, RuneItemsSchema } from '../account/runeItems';
import { STORED_READS } from '../frame/storedReads';
import { NewsReplySchema } from '../news/newsQueries';
import { GoldAmountSchema } from './goldAmount';
import { passes, readReply, ReplyShapeError } from './replySchema';
import { SessionTokensSchema } from './sessionTokens';

vi.mock('../platform/log', () => ({ writeLog: async () => {} }));

// The stand-in service's own record files, and the replies it builds from them.
const demoFiles = import.meta.glob<string>('../../../tools/community_server/demo/*.json', {
  query: '?raw',
  import: 'default',
  eager: true,
});
const demo = (name: string) => JSON.parse(demoFiles[`../../../tools/community_server/demo/${name}.json`]!) as Record<string, unknown>[];

function replySeeds(): unknown[] {
  const tags = demo('tags');
  const tagsOf = (mod: Record<string, unknown>) => tags.filter((tag) => (mod.tagIds as unknown[]).includes(tag.id));
  const mods = demo('mods').map((mod) => {
    const versions = (mod.versions as Record<string, unknown>[]).map((version, index) => ({
      ...version,
      isLatest: index === 0,
      fileSize: 1024,
      downloadUrl: `/packages/${String(version.package)}.zip`,
      fileName: `${String(version.package)}.zip`,
    }));
    const images = (mod.images as string[]).map((imageUrl, index) => ({ id: index + 1, imageUrl, displayOrder: index }));
    return { ...mod, tags: tagsOf(mod), images, versions, totalDownloads: 5, primaryImageUrl: images[0]?.imageUrl ?? null };
  });
  const catalogue = mods.map((mod) => ({ ...mod, latestVersion: (mod.versions[0] as Record<string, unknown> | undefined)?.version }));
  const news = demo('news').map((item) => ({ ...item, content: `# ${String(item.title)}` }));
  return [
    ...Object.values(demoFiles).map((text) => JSON.parse(text) as unknown),
    { items: news },
    { items: catalogue, totalCount: catalogue.length },
    ...mods,
    ...news,
    { goldLog: { transactions: [{ id: 1, totalAmount: -40, boostAmount: 0, sourceType: 3, sourceName: null, eventName: 'Feast', createdAt: '2025-01-01T10:00:00Z' }], totalCount: 1, page: 1 } },
    [{ id: 1, type: 1, color: 2, passive: 3, active: 4 }],
    { token: 'a.b.c', refreshToken: 'r' },
    { exp: 27, achievementPoints: null },
    1250,
  ];
}

const SCHEMAS: Record<string, GenericSchema> = {
  ...Object.fromEntries(Object.entries(STORED_READS).map(([name, { schema }]) => [name, schema])),
  NewsReply: NewsReplySchema,
  PlayerStats: PlayerStatsSchema,
  PlayerProfile: PlayerProfileSchema,
  RuneItems: RuneItemsSchema,
  RuneItem: RuneItemSchema,
  SessionTokens: SessionTokensSchema,
  GoldAmount: GoldAmountSchema,
};

// A small seeded generator, so every run tries the same inputs and a failure can be replayed.
function randomNumbers(seed: number) {
  let state = seed;
  return () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const ODD_VALUES = [null, undefined, 0, -1, 1.5, NaN, '', 'not a date', '2025-13-45T99:00:00Z', true, [], {}, [null], { 0: 1 }, '__proto__', 2 ** 53];

function mutate(value: unknown, random: () => number, depth = 0): unknown {
  const pick = <T,>(list: readonly T[]) => list[Math.floor(random() * list.length)]!;
  if (depth > 6 || value === null || typeof value !== 'object' || random() < 0.15) return pick([...ODD_VALUES, value]);
  const copy: Record<string, unknown> | unknown[] = Array.isArray(value) ? [...value] : { ...value };
  const keys = Object.keys(copy);
  if (keys.length === 0) return pick(ODD_VALUES);
  const key = pick(keys);
  const roll = random();
  if (roll < 0.2) delete (copy as Record<string, unknown>)[key];
  else if (roll < 0.3 && Array.isArray(copy)) copy.push(copy[0]);
  else (copy as Record<string, unknown>)[key] = mutate((copy as Record<string, unknown>)[key], random, depth + 1);
  return copy;
}

describe('the record readers under mutated replies', () => {
  it('end every input in a record or a failure of its shape, and their records read again unchanged', () => {
    const random = randomNumbers(21);
    const seeds = replySeeds();
    let records = 0;
    const faults: string[] = [];
    for (let round = 0; round < 1500; round++) {
      let input = seeds[round % seeds.length];
      for (let steps = 1 + Math.floor(random() * 4); steps > 0; steps--) input = mutate(input, random);
      for (const [name, schema] of Object.entries(SCHEMAS)) {
        let record: unknown;
        try {
          record = readReply(schema, name, input);
        } catch (failure) {
          if (!(failure instanceof ReplyShapeError)) faults.push(`${name} threw ${String(failure)} on ${JSON.stringify(input)}`);
          continue;
        }
        records++;
        // A stored copy is read back through the same schema: what it answered must pass it again.
        const stored = JSON.parse(JSON.stringify(record ?? null)) as unknown;
        if (!passes(schema, stored)) faults.push(`${name} does not read its own record ${JSON.stringify(record)}`);
      }
    }
    expect(faults).toEqual([]);
    expect(records).toBeGreaterThan(0);
  }, 60_000);
});
