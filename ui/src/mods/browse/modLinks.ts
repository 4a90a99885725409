import { newsBanners } from '../../assets/pictures';
import { communityUrl } from '../../community/endpoints';
import { isChannelKey, type ChannelKey } from '../../editions/channels';

export const modPagePath = (catalogueId: number, channel: ChannelKey) => `/mods/${catalogueId}?channel=${channel}`;
export const importedModPagePath = (modId: string, channel: ChannelKey) =>
  `/mods/custom/${encodeURIComponent(modId)}?channel=${channel}`;

// The mod pages work on the edition of their query value `channel`, the stable one without it.
export function channelOfQuery(query: URLSearchParams): ChannelKey {
  const key = query.get('channel');
  return key !== null && isChannelKey(key) ? key : 'stable';
}

// The catalogue's paths are the service's own, also those without their leading "/".
export const serviceAddress = (path: string) => communityUrl(path.startsWith('/') ? path : `/${path}`);

// A catalogue picture's address, or none.
export const pictureUrl = (path: string | null | undefined) => (path ? serviceAddress(path) : null);

// A mod without a picture shows one of the news banners, chosen by its id.
export function modBanner(catalogueId: number): string {
  const count = newsBanners.length;
  return newsBanners[(((catalogueId - 1) % count) + count) % count]!;
}
