// The launcher's own pictures, by role.
import editionBannerLegacy from './edition-banner-legacy.svg';
import editionBannerNightly from './edition-banner-nightly.svg';
import editionIconLegacy from './edition-icon-legacy.svg';
import editionIconNightly from './edition-icon-nightly.svg';
import loadingBackground from './loading-background.svg';
import logo from './logo.svg';
import newsBanner1 from './news-banner-1.svg';
import newsBanner2 from './news-banner-2.svg';
import newsBanner3 from './news-banner-3.svg';
import newsBanner4 from './news-banner-4.svg';
import newsBanner5 from './news-banner-5.svg';
import newsBanner6 from './news-banner-6.svg';
import pageTexture from './page-texture.svg';

export { loadingBackground, logo, pageTexture };

// Banner n of the news is newsBanners[n - 1].
export const newsBanners = [newsBanner1, newsBanner2, newsBanner3, newsBanner4, newsBanner5, newsBanner6] as const;

// The stable and the legacy edition share the classic pictures; the beta edition has its own.
export const editionBanners = { legacy: editionBannerLegacy, nightly: editionBannerNightly } as const;
export const editionIcons = { legacy: editionIconLegacy, nightly: editionIconNightly } as const;
