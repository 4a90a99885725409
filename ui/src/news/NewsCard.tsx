import { Link } from 'react-router';
import { logo } from '../assets/pictures';
import type { NewsItem } from './newsQueries';
import { NewsBadge } from './Badge';
import { bannerOf } from './banners';
import { useNewsAuthor } from './newsQueries';
import { NewsTime } from './NewsTime';

export function NewsCard({ item }: { item: NewsItem }) {
  const author = useNewsAuthor(item.author).data;
  return (
    <Link to={`/news/${item.id}`} className="news-card">
      <span className="news-card__banner" style={{ backgroundImage: `url(${bannerOf(item.id).picture})` }} />
      <span className="news-card__top">
        <NewsBadge kind="update" />
        <NewsTime createdAt={item.createdAt} />
      </span>
      <span className="news-card__bottom">
        <span className="news-card__title">{item.title}</span>
        <span className="news-byline">
          <img className="news-byline__logo" src={logo} alt="" />
          by: {author?.displayName}
        </span>
      </span>
    </Link>
  );
}
