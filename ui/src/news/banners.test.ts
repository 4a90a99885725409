import { describe, expect, it } from 'vitest';
import { newsBanners } from '../assets/pictures';
import { bannerNumber, bannerOf } from './banners';

describe('news banners', () => {
  it.each([
    [1, 1],
    [6, 6],
    [7, 1],
    [12, 6],
    [13, 1],
    [0, 6],
    [-1, 5],
    [-5, 1],
    [-6, 6],
  ])('id %i gets banner %i', (id, banner) => {
    expect(bannerNumber(id)).toBe(banner);
  });

  it('gives each banner its own picture and tint', () => {
    expect(bannerOf(7)).toEqual(bannerOf(1));
    expect(bannerOf(1)).toEqual({ picture: newsBanners[0], tint: [174, 140, 40] });
    expect(bannerOf(6)).toEqual({ picture: newsBanners[5], tint: [169, 101, 11] });
  });
});
