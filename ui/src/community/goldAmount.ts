import * as v from 'valibot';
import { communityUrl } from './endpoints';
import { getJsonAuth } from './http';
import { readReply } from './replySchema';

export const GoldAmountSchema = v.number();

export async function readGoldAmount(token: string): Promise<number> {
  return readReply(GoldAmountSchema, 'the gold amount', await getJsonAuth(communityUrl('/api/items/gold'), token));
}
