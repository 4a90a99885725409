import { describe, expect, it } from 'vitest';
import { isCancelled } from './cancelled';

describe('isCancelled', () => {
  it.each<[unknown, boolean]>([
    ['CANCELLED', true],
    ['cancelled', false],
    ['CANCELLED ', false],
    ['Task CANCELLED', false],
    [new Error('CANCELLED'), false],
    [{ message: 'CANCELLED' }, false],
    [null, false],
    [undefined, false],
  ])('%o gives %s', (error, expected) => {
    expect(isCancelled(error)).toBe(expected);
  });
});
