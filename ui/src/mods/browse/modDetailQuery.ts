import { queryOptions, useQuery } from '@tanstack/react-query';
import * as v from 'valibot';
import { communityUrl } from '../../community/endpoints';
import { getJson } from '../../community/http';
import { integer, listOf, readableDate, readReply } from '../../community/replySchema';
import { CATALOGUE_FRESH_MS, CatalogueTagSchema } from './modQueries';

const CatalogueModVersionSchema = v.object({
  id: integer,
  version: v.string(),
  isLatest: v.boolean(),
  gameVersion: v.optional(v.string()),
  fileSize: v.number(),
  downloadCount: v.number(),
  createdAt: readableDate,
  changelog: v.optional(v.string()),
  downloadUrl: v.string(),
  fileName: v.string(),
});
export type CatalogueModVersion = v.InferOutput<typeof CatalogueModVersionSchema>;

const CatalogueModImageSchema = v.object({
  id: integer,
  imageUrl: v.string(),
  displayOrder: v.number(),
});
export type CatalogueModImage = v.InferOutput<typeof CatalogueModImageSchema>;

export const ModDetailSchema = v.object({
  id: integer,
  slug: v.string(),
  name: v.string(),
  author: v.string(),
  description: v.string(),
  totalDownloads: v.number(),
  createdAt: readableDate,
  updatedAt: readableDate,
  tags: listOf(CatalogueTagSchema, 'a mod detail\'s tags'),
  images: listOf(CatalogueModImageSchema, 'a mod detail\'s images'),
  versions: listOf(CatalogueModVersionSchema, 'a mod detail\'s versions'),
});
export type CatalogueModDetail = v.InferOutput<typeof ModDetailSchema>;

export const modDetailStoredReads = { ModDetail: { schema: ModDetailSchema } };

export const modDetailKey = (catalogueId: number) => ['ModDetail', catalogueId] as const;

export async function readModDetail(catalogueId: number): Promise<CatalogueModDetail> {
  return readReply(ModDetailSchema, 'a mod detail', await getJson(communityUrl(`/api/mods/${catalogueId}`)));
}

export function modDetailQuery(catalogueId: number) {
  return queryOptions({
    queryKey: modDetailKey(catalogueId),
    queryFn: () => readModDetail(catalogueId),
    staleTime: CATALOGUE_FRESH_MS,
  });
}

export const useModDetail = (catalogueId: number) =>
  useQuery({ ...modDetailQuery(catalogueId), enabled: Number.isInteger(catalogueId) });
