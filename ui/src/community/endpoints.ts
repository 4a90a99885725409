import { serviceSettings } from '../platform/settings';
import { getJson, getJsonAuth, postJson, postJsonText } from './http';

// Records as the community web service sends them; fields the launcher does not read are left out.
export interface NewsItem {
  id: number;
  title: string;
  author: string;
  createdAt?: string;
  content: string;
}

export interface CatalogueTag {
  id: number;
  name: string;
  color: string;
  slug: string;
}

export interface CatalogueMod {
  id: number;
  name: string;
  author: string;
  primaryImageUrl: string | null;
  isPinned: boolean;
  totalDownloads: number;
  latestVersion: string;
  tags: CatalogueTag[];
}

export interface CatalogueModVersion {
  id: number;
  version: string;
  isLatest: boolean;
  gameVersion?: string;
  fileSize: number;
  downloadCount: number;
  createdAt: string;
  changelog?: string;
  downloadUrl: string;
  fileName: string;
}

export interface CatalogueModImage {
  id: number;
  imageUrl: string;
  displayOrder: number;
}

export interface CatalogueModDetail {
  id: number;
  slug: string;
  name: string;
  author: string;
  description: string;
  totalDownloads: number;
  createdAt: string;
  updatedAt: string;
  tags: CatalogueTag[];
  images: CatalogueModImage[];
  versions: CatalogueModVersion[];
}

export interface GoldTransaction {
  id: number;
  totalAmount: number;
  boostAmount: number;
  sourceType: number;
  sourceName: string | null;
  eventName: string | null;
  createdAt: string;
}

export interface RuneItem {
  id: number;
  type: number;
  color: number;
  passive: number;
  active: number;
}

export interface PlayerStats {
  exp?: number | null;
  achievementPoints?: number | null;
}

export interface PlayerProfile {
  goldLog: { transactions: GoldTransaction[]; totalCount: number; page: number };
}

export interface SessionTokens {
  token: string;
  refreshToken: string;
}

export interface ModsQuery {
  page: number;
  pageSize: number;
  sortBy: string;
  sortDesc: boolean;
  tagIds: readonly number[];
  search?: string;
}

export interface RuneRequest {
  type: number;
  color: number;
  passive: number;
  active: number;
  isRandom: boolean;
}

// Every address of the service hangs off its root, a setting of the build that the page receives at load.
export function communityUrl(path: string): string {
  return serviceSettings().communityUrl + path;
}

const bearer = (token: string) => ({ Authorization: `Bearer ${token}` });
const name = encodeURIComponent;

export function fetchNews() {
  return getJson<{ items: NewsItem[] }>(communityUrl('/api/news'));
}

export function fetchMods(query: ModsQuery) {
  const params = new URLSearchParams({
    page: String(query.page),
    pageSize: String(query.pageSize),
    sortBy: query.sortBy,
    sortDesc: String(query.sortDesc),
  });
  for (const tagId of query.tagIds) params.append('tagIds', String(tagId));
  if (query.search) params.append('search', query.search);
  return getJson<{ items: CatalogueMod[]; totalCount: number }>(communityUrl(`/api/mods?${params}`));
}

export function fetchModDetail(catalogueId: number) {
  return getJson<CatalogueModDetail>(communityUrl(`/api/mods/${catalogueId}`));
}

export function requestLogin(email: string, password: string) {
  return postJson<SessionTokens>(communityUrl('/api/authentication/login'), { email, password });
}

export function requestRegistration(username: string, email: string, password: string, referralCode?: string) {
  const body = referralCode ? { username, email, password, referralCode } : { username, email, password };
  return postJsonText(communityUrl('/api/authentication/register'), body);
}

export async function requestUsernameExists(username: string): Promise<boolean> {
  const reply = await postJson<{ usernameExists?: unknown }>(communityUrl('/api/authentication/check-exists'), {
    username,
  });
  return reply.usernameExists === true;
}

export function requestVerificationEmail(email: string) {
  return postJsonText(communityUrl('/api/authentication/resend-verification'), { email });
}

export function requestTokenRefresh(refreshToken: string) {
  return postJson<SessionTokens>(communityUrl('/api/authentication/refresh-token'), { refreshToken });
}

export function fetchPlayerStats(username: string) {
  return getJson<PlayerStats>(communityUrl(`/api/stats/${name(username)}`));
}

export function fetchPlayerProfile(username: string, goldLogPage: number, goldLogPageSize: number) {
  return getJson<PlayerProfile>(
    communityUrl(
      `/api/players/${name(username)}/profile?goldLogPage=${goldLogPage}&goldLogPageSize=${goldLogPageSize}`,
    ),
  );
}

export function fetchGoldAmount(token: string) {
  return getJsonAuth<unknown>(communityUrl('/api/items/gold'), token);
}

export function fetchActiveItems(token: string) {
  return getJsonAuth<RuneItem[]>(communityUrl('/api/items/active'), token);
}

export function fetchStoredItems(token: string) {
  return getJsonAuth<RuneItem[]>(communityUrl('/api/items/stored'), token);
}

export function generateItem(token: string, request: RuneRequest) {
  return postJson<RuneItem>(communityUrl('/api/items/generate'), request, bearer(token));
}

// These three answer nothing the launcher reads; an empty body is a success.
function itemAction(action: 'activate' | 'salvage' | 'delete-active') {
  return async (token: string, itemId: number): Promise<void> => {
    await postJson(communityUrl(`/api/items/${action}/${itemId}`), {}, bearer(token));
  };
}

export const activateItem = itemAction('activate');
export const salvageItem = itemAction('salvage');
export const deleteActiveItem = itemAction('delete-active');

export function forgotPasswordUrl(): string {
  return communityUrl('/forgot-password');
}
