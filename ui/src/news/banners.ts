import { newsBanners } from '../assets/pictures';

export type Rgb = readonly [red: number, green: number, blue: number];

// Tint of each banner, by banner number 1 to 6.
const BANNER_TINTS: readonly Rgb[] = [
  [174, 140, 40],
  [47, 117, 67],
  [88, 72, 27],
  [54, 74, 138],
  [154, 63, 16],
  [169, 101, 11],
];

// Ids run through the six banners in turn: 1 and 7 share one. Ids of 0 and below continue the cycle
// downwards (0 gets 6, -5 gets 1), so every id has a banner.
export function bannerNumber(id: number): number {
  const count = newsBanners.length;
  return ((((id - 1) % count) + count) % count) + 1;
}

export interface Banner {
  picture: string;
  tint: Rgb;
}

export function bannerOf(id: number): Banner {
  const index = bannerNumber(id) - 1;
  return { picture: newsBanners[index]!, tint: BANNER_TINTS[index]! };
}
