import { queryOptions, useQuery } from '@tanstack/react-query';
import * as v from 'valibot';
import { getText } from '../community/http';
import { changelogUrl, channelChangelogUrl, CHANNELS, type ChannelKey } from '../editions/channels';
import { osType } from '../platform/app';

const CHANGELOG_LIFETIME_MS = 10 * 60 * 1000;

export const changelogStoredReads = { Changelog: { schema: v.string(), gcTime: CHANGELOG_LIFETIME_MS } };

// A server's error page rather than a change log.
export function isHtml(text: string): boolean {
  return /^(<!|<html|<HTML)/.test(text.trimStart());
}

// The edition's own change log, else the general one when the own one is missing, unreadable or an HTML
// page; an HTML page in place of the general one means there is none.
export async function readChangelog(key: ChannelKey): Promise<string> {
  const os = await osType();
  const entry = CHANNELS[key];
  const own = channelChangelogUrl(entry, os);
  if (own) {
    const text = await getText(own).catch(() => null);
    if (text !== null && !isHtml(text)) return text;
  }
  const general = changelogUrl(entry, os);
  if (!general) throw new Error('Changelog not available');
  const text = await getText(general);
  if (isHtml(text)) throw new Error('Changelog not available');
  return text;
}

export const changelogQuery = (key: ChannelKey) =>
  queryOptions({
    queryKey: ['Changelog', key] as const,
    queryFn: () => readChangelog(key),
    gcTime: CHANGELOG_LIFETIME_MS,
  });

export const useChangelog = (key: ChannelKey) => useQuery(changelogQuery(key));
