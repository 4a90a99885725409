// @vitest-environment jsdom
// A real DOM: the article body goes through the sanitiser, which happy-dom does not run faithfully.
import { fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { NewsItem } from './newsQueries';
import { removeFakeBridge, testSettings } from '../test/fakeBridge';
import { installFakeServices } from '../test/fakeServices';
import { renderAt, testQueryClient } from '../test/renderPage';
import { changelogQuery } from './changelog';
import { NewsArticlePage } from './NewsArticlePage';
import { NewsList } from './NewsList';
import { articleIdOf, newsArticleQuery, newsAuthorQuery, newsIndexQuery } from './newsQueries';

afterEach(() => {
  removeFakeBridge();
  vi.useRealTimers();
});

const item = (id: number, extra: Partial<NewsItem> = {}): NewsItem => ({
  id,
  title: `News ${id}`,
  author: 'Korvash Team',
  content: `Body of ${id}`,
  ...extra,
});

const cardTitles = () => [...document.querySelectorAll('.news-card__title')].map((title) => title.textContent);

describe('the news list', () => {
  it('shows four cards at a time until every item is shown', async () => {
    installFakeServices({ 'GET /api/news': { body: { items: [9, 8, 7, 6, 5, 4, 3, 2, 1].map((id) => item(id)) } } });
    renderAt('/news', '/news', <NewsList />);
    expect(screen.getByText('Loading...')).toBeTruthy();
    await screen.findByText('News 9');
    expect(cardTitles()).toEqual(['News 9', 'News 8', 'News 7', 'News 6']);
    fireEvent.click(screen.getByText('Load More...'));
    fireEvent.click(screen.getByText('Load More...'));
    expect(cardTitles()).toHaveLength(9);
    expect(screen.queryByText('Load More...')).toBeNull();
  });

  it('links each card to its article, with its badge, time and author', async () => {
    const createdAt = new Date(Date.now() - 3 * 24 * 3600 * 1000).toISOString();
    const items = [item(7, { createdAt, author: 'Hild Varrow' }), item(1)];
    installFakeServices({ 'GET /api/news': { body: { items } } });
    renderAt('/news', '/news', <NewsList />);
    const card = (await screen.findByText('News 7')).closest('a')!;
    expect(card.getAttribute('href')).toBe('/news/7');
    expect(card.textContent).toContain('Update');
    expect(card.textContent).toContain('3 days ago');
    await waitFor(() => expect(card.textContent).toContain('by: Hild Varrow'));
    // Ids 1 and 7 share a banner; an item without a time shows none.
    const [first, second] = [...document.querySelectorAll<HTMLElement>('.news-card__banner')];
    expect(first!.style.backgroundImage).toBe(second!.style.backgroundImage);
    expect(document.querySelectorAll('.news-time')).toHaveLength(1);
  });

  it('shows why the news could not be read', async () => {
    installFakeServices({ 'GET /api/news': { status: 500, body: { message: 'down' } } });
    renderAt('/news', '/news', <NewsList />);
    const message = `HTTP 500: Failed to fetch ${testSettings.communityUrl}/api/news`;
    expect(await screen.findByText(`An error has occurred: Error: ${message}`)).toBeTruthy();
  });
});

describe('the news article', () => {
  it.each([
    ['12', 12],
    ['12abc', 12],
    ['-3', -3],
    ['007', 7],
    ['abc', null],
    ['', null],
  ])('the address /news/%s names article %s', (text, id) => {
    expect(articleIdOf(text)).toBe(id);
  });

  it('opens the article the address names, its Markdown sanitised and its links marked to open outside', async () => {
    const content = [
      'First line\nsame paragraph.',
      '| a | b |\n|---|---|\n| 1 | 2 |',
      'See [the notes](https://korvash.net/notes).',
      '<script>window.ran = true</script>',
    ].join('\n\n');
    const items = [item(3), item(12, { title: 'Patch 1.0.3', content })];
    installFakeServices({ 'GET /api/news': { body: { items } } });
    renderAt('/news/12abc', '/news/:id', <NewsArticlePage />);
    expect(screen.getByText('Loading...')).toBeTruthy();
    expect((await screen.findByRole('heading', { level: 1 })).textContent).toBe('Patch 1.0.3');
    const body = document.querySelector('.news-article__body')!;
    expect(body.querySelector('p')!.textContent).toBe('First line\nsame paragraph.');
    expect(body.querySelector('br')).toBeNull();
    expect(body.querySelector('table td')!.textContent).toBe('1');
    const link = screen.getByRole('link', { name: 'the notes' });
    expect([link.getAttribute('target'), link.getAttribute('rel')]).toEqual(['_blank', 'noreferrer noopener nofollow']);
    expect(body.querySelector('script')).toBeNull();
    expect((await screen.findByText('Korvash Team')).className).toBe('news-author__name');
  });

  it('goes one step back with RETURN', async () => {
    installFakeServices({ 'GET /api/news': { body: { items: [item(4)] } } });
    renderAt('/news/4', '/news/:id', <NewsArticlePage />);
    fireEvent.click(await screen.findByRole('button', { name: 'RETURN' }));
    expect(screen.getByText('start page')).toBeTruthy();
  });

  it.each([
    ['99', 'Article 99 not found'],
    ['news', 'Article news not found'],
  ])('at /news/%s says %s', async (path, message) => {
    installFakeServices({ 'GET /api/news': { body: { items: [item(1)] } } });
    renderAt(`/news/${path}`, '/news/:id', <NewsArticlePage />);
    expect(await screen.findByText(`An error has occurred: Error: ${message}`)).toBeTruthy();
  });
});

describe('the news reads in the cache', () => {
  it.each([
    ['the news index', newsIndexQuery(), ['NewsIndex'], null],
    ['an author', newsAuthorQuery('Korvash Team'), ['NewsAuthor', 'Korvash Team'], null],
    ['an article', newsArticleQuery('12'), ['NewsArticle', 12], 60 * 60 * 1000],
    ['a changelog', changelogQuery('nightly'), ['Changelog', 'nightly'], 10 * 60 * 1000],
  ])('keep %s unused for its lifetime, and count it stale at once', async (_, query, key, lifetime) => {
    installFakeServices({
      'GET /api/news': { body: { items: [item(12)] } },
      [`GET ${testSettings.distributionUrl}/lr1/x86_64/beta/change_log.txt`]: { body: 'Beta notes' },
    });
    vi.useFakeTimers();
    const client = testQueryClient();
    await client.prefetchQuery(query as never);
    expect(client.defaultQueryOptions(query as never).staleTime).toBe(0);
    const day = 24 * 3600 * 1000;
    vi.advanceTimersByTime((lifetime ?? day) - 1);
    expect(client.getQueryData(key)).toBeDefined();
    vi.advanceTimersByTime(2);
    expect(client.getQueryData(key) === undefined).toBe(lifetime !== null);
  });
});
