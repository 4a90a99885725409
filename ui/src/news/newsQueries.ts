import { queryOptions, useQuery } from '@tanstack/react-query';
import * as v from 'valibot';
import { communityUrl } from '../community/endpoints';
import { getJson } from '../community/http';
import { integer, listOf, readableDate, readReply } from '../community/replySchema';

const HOUR_MS = 60 * 60 * 1000;

export const NewsItemSchema = v.object({
  id: integer,
  title: v.string(),
  author: v.string(),
  createdAt: readableDate,
  content: v.string(),
});
export type NewsItem = v.InferOutput<typeof NewsItemSchema>;

export const NewsIndexSchema = listOf(NewsItemSchema, 'the news');
export const NewsReplySchema = v.object({ items: NewsIndexSchema });

const NewsAuthorSchema = v.object({ displayName: v.string() });
export type NewsAuthor = v.InferOutput<typeof NewsAuthorSchema>;

// What each query of this file holds, so that a restored copy is checked before any view reads it.
export const newsStoredReads = {
  NewsIndex: { schema: NewsIndexSchema },
  NewsAuthor: { schema: NewsAuthorSchema },
  NewsArticle: { schema: NewsItemSchema, gcTime: HOUR_MS },
};

export const newsKeys = {
  index: () => ['NewsIndex'] as const,
  author: (name: string) => ['NewsAuthor', name] as const,
  article: (id: number | null) => ['NewsArticle', id] as const,
};

export async function readNewsIndex(): Promise<NewsItem[]> {
  return readReply(NewsReplySchema, 'the news', await getJson(communityUrl('/api/news'))).items;
}

// Authors are known by the name the item carries; nothing more is asked of the service.
export async function readNewsAuthor(name: string): Promise<NewsAuthor> {
  return { displayName: name };
}

// `id` is null when the address held no number, which no article has.
export async function readNewsArticle(id: number | null, routeText = String(id)): Promise<NewsItem> {
  const article = id === null ? undefined : (await readNewsIndex()).find((item) => item.id === id);
  if (!article) throw new Error(`Article ${id ?? routeText} not found`);
  return article;
}

// The leading decimal digits of the route's id, with a minus sign in front when there is one, so that
// every id a card links to opens its article.
export function articleIdOf(routeText: string): number | null {
  const digits = /^-?\d+/.exec(routeText);
  return digits ? Number(digits[0]) : null;
}

export const newsIndexQuery = () => queryOptions({ queryKey: newsKeys.index(), queryFn: readNewsIndex });

export const newsAuthorQuery = (name: string) =>
  queryOptions({ queryKey: newsKeys.author(name), queryFn: () => readNewsAuthor(name) });

export const newsArticleQuery = (routeText: string) => {
  const id = articleIdOf(routeText);
  return queryOptions({
    queryKey: newsKeys.article(id),
    queryFn: () => readNewsArticle(id, routeText),
    gcTime: HOUR_MS,
  });
};

export const useNewsIndex = () => useQuery(newsIndexQuery());
export const useNewsAuthor = (name: string) => useQuery(newsAuthorQuery(name));
export const useNewsArticle = (routeText: string) => useQuery(newsArticleQuery(routeText));

// How a failed read reads on the page: "Error: " and its message, for example
// "Error: HTTP 500: Failed to fetch https://…/api/news".
export function errorTextForm(error: unknown): string {
  return error instanceof Error ? `Error: ${error.message}` : String(error);
}
